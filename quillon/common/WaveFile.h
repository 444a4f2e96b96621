// A wave file's PCM samples, read with every chunk size checked against
// the bytes really present (sound files are outside files).
#pragma once

#include <string>
#include <vector>

#include "platform/afx.h"

class CWaveFile {
 public:
  // Reads a RIFF/WAVE file holding uncompressed PCM (8 or 16 bits, one or
  // two channels); FALSE for anything else.
  BOOL Load(LPCTSTR path);
  BOOL LoadBytes(const std::vector<BYTE>& file);
  // A tone of our own (the cue played when a named sound cannot be).
  void MakeTone(int frequencyHz, int durationMs, int sampleRate = 22050);
  // The 16-bit mono or stereo bytes as a wave file.
  std::vector<BYTE> ToBytes() const;

  bool IsEmpty() const { return m_Data.empty(); }
  int Channels() const { return m_nChannels; }
  int SampleRate() const { return m_nSampleRate; }
  int BitsPerSample() const { return m_nBits; }
  int FrameBytes() const { return m_nChannels * m_nBits / 8; }
  size_t FrameCount() const { return FrameBytes() ? m_Data.size() / static_cast<size_t>(FrameBytes()) : 0; }
  int DurationMs() const;
  // The samples as they lie in the file (little-endian, interleaved).
  const std::vector<BYTE>& Data() const { return m_Data; }

 private:
  int m_nChannels = 0;
  int m_nSampleRate = 0;
  int m_nBits = 0;
  std::vector<BYTE> m_Data;
};
