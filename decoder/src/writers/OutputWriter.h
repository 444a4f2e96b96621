// Turns epochs, ephemerides and header data into file content in its own
// output area; performs no file input or output. Every producing call
// empties the area first and leaves exactly its product; a product that
// would not fit is refused whole (length 0, result 0).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "decoder/DecoderApi.h"

class CGnssOutputWriter {
 public:
  CGnssOutputWriter();
  virtual ~CGnssOutputWriter();
  CGnssOutputWriter(const CGnssOutputWriter&) = delete;
  CGnssOutputWriter& operator=(const CGnssOutputWriter&) = delete;

  char* OutputArea() { return m_output; }
  int* OutputLength() { return &m_length; }

  char m_output[kWriterOutputSize];
  int m_length = 0;
};
