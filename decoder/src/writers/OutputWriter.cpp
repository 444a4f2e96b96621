/*
 * Provides the writer's shared steps: clearing a multi-signal system block, and committing a
 * finished product into the fixed output area. Each Commit replaces the area's content and sets
 * m_length to the product size. A product larger than the area is refused with length 0, and no
 * terminator is added.
 */
#include "writers/OutputWriter.h"

#include <cstring>

void MsmSystemRecord::Reset() {
  std::memset(satelliteMask, 0, sizeof satelliteMask);
  std::memset(signalMask, 0, sizeof signalMask);
  cellMask.clear();
  satelliteCount = signalCount = cellCount = 0;
  // Reset leaves phaseOffsets untouched, so they carry over from one block to the next.
  for (auto* v : {&azimuths, &elevations, &extendedInfos, &roughIntegerMs, &roughModuloMs, &roughRates,
                  &finePseudoranges, &finePhaseRanges, &lockTimes, &strengths, &fineRates, &spare, &satelliteKeys})
    v->clear();
}

CGnssOutputWriter::CGnssOutputWriter() = default;
CGnssOutputWriter::~CGnssOutputWriter() = default;

int CGnssOutputWriter::Commit(const std::string& product) {
  if (product.size() > sizeof m_output) {
    m_length = 0;
    return 0;
  }
  std::memcpy(m_output, product.data(), product.size());
  m_length = static_cast<int>(product.size());
  return 1;
}

int CGnssOutputWriter::Commit(const std::vector<std::uint8_t>& product) {
  if (product.size() > sizeof m_output) {
    m_length = 0;
    return 0;
  }
  if (!product.empty()) std::memcpy(m_output, product.data(), product.size());
  m_length = static_cast<int>(product.size());
  return 1;
}
