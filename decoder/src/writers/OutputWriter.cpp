#include "writers/OutputWriter.h"

CGnssOutputWriter::CGnssOutputWriter() = default;
CGnssOutputWriter::~CGnssOutputWriter() = default;
