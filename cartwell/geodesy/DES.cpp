/*
 * Enciphers and deciphers data with DES in independent 8-byte blocks, switching to two-key triple
 * DES for keys longer than 8 bytes. Each byte is spread into eight bool values, least significant
 * bit first, and every permutation, rotation and S-box step works on those arrays. SetKey derives
 * 16 round subkeys that DES then applies in forward or reverse order. Transform and RotateL share
 * the m_Tmp scratch buffer, so one CDES object serves one call at a time.
 */
#include "cartwell/DES.h"

#include <cstring>

namespace {
// The tables of the Data Encryption Standard, 1-based bit positions.
const char IP_Table[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                           62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                           57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                           61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
const char IPR_Table[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                            38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                            36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                            34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
const char E_Table[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                          12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                          22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
const char P_Table[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                          2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
const char PC1_Table[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                            10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                            63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                            14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
const char PC2_Table[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                            26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                            51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
const char LOOP_Table[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
const char S_Box[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};
}  // namespace

// Zeroes the subkeys, scratch and key bytes so none is read uninitialised before SetKey runs.
CDES::CDES() {
  std::memset(m_SubKey, 0, sizeof m_SubKey);
  std::memset(m_Tmp, 0, sizeof m_Tmp);
  std::memset(m_deskey, 0, sizeof m_deskey);
}

CDES::~CDES() = default;

// Processes datalen rounded up to a multiple of 8, e.g. 13 becomes 16, so in and out must each
// hold that many bytes. out may equal in because each block is read fully into bits before its
// output is written. type false enciphers and true deciphers. Returns false for a null pointer, a
// negative length or a length of zero.
bool CDES::Des_Go(char* out, const char* in, long datalen, const char* key, int keylen,
                  bool type) {
  if (!out || !in || !key) return false;
  if (datalen < 0) return false;
  const long n = (datalen + 7) & ~7L;
  if (n == 0) return false;
  SetKey(key, keylen);
  for (long i = 0; i < n / 8; ++i, out += 8, in += 8) {
    if (!m_Is3DES) {
      DES(out, in, &m_SubKey[0], type);
    } else {
      // Triple form: encipher with the first subkeys, decipher with the second, encipher with the
      // first again; deciphering runs the same three steps with each direction flipped.
      char t[8];
      DES(t, in, &m_SubKey[0], type);
      DES(t, t, &m_SubKey[1], !type);
      DES(out, t, &m_SubKey[0], type);
    }
  }
  return true;
}

// Copies at most 16 key bytes into a zero-filled buffer: a 12-byte key gives a second half made of
// its last 4 bytes and 4 zeros. Keys of 8 bytes or fewer use single DES and leave the second
// subkey set untouched.
void CDES::SetKey(const char* key, int len) {
  std::memset(m_deskey, 0, 16);
  if (len > 0) std::memcpy(m_deskey, key, len > 16 ? 16 : static_cast<size_t>(len));
  SetSubKey(&m_SubKey[0], &m_deskey[0]);
  m_Is3DES = len > 8;
  if (m_Is3DES) SetSubKey(&m_SubKey[1], &m_deskey[8]);
}

// PC1 selects 56 of the 64 key bits, both 28-bit halves are rotated by the round's shift count,
// and PC2 picks each round's 48-bit subkey from them; the rotations accumulate from round to
// round.
void CDES::SetSubKey(PSubKey pSubKey, const char key[8]) {
  bool K[64];
  bool* KL = &K[0];
  bool* KR = &K[28];
  ByteToBit(K, key, 64);
  Transform(K, K, PC1_Table, 56);
  for (int i = 0; i < 16; ++i) {
    RotateL(KL, 28, LOOP_Table[i]);
    RotateL(KR, 28, LOOP_Table[i]);
    Transform((*pSubKey)[i], K, PC2_Table, 48);
  }
}

// Deciphering runs the rounds with subkeys 15 down to 0 and with the roles of the two halves
// exchanged, which undoes the enciphering loop step by step; in neither direction does a half swap
// follow the last round.
void CDES::DES(char out[8], const char in[8], const PSubKey pSubKey, bool type) {
  bool M[64], tmp[32];
  bool* Li = &M[0];
  bool* Ri = &M[32];
  ByteToBit(M, in, 64);
  Transform(M, M, IP_Table, 64);
  if (!type) {
    for (int i = 0; i < 16; ++i) {
      std::memcpy(tmp, Ri, 32);
      F_func(Ri, (*pSubKey)[i]);
      Xor(Ri, Li, 32);
      std::memcpy(Li, tmp, 32);
    }
  } else {
    for (int i = 15; i >= 0; --i) {
      std::memcpy(tmp, Li, 32);
      F_func(Li, (*pSubKey)[i]);
      Xor(Li, Ri, 32);
      std::memcpy(Ri, tmp, 32);
    }
  }
  Transform(M, M, IPR_Table, 64);
  BitToByte(out, M, 64);
}

// Expands the 32-bit half to 48 bits, mixes in the subkey, reduces the result through the S-boxes
// back to 32 bits and permutes it with P, overwriting in.
void CDES::F_func(bool in[32], const bool ki[48]) {
  bool MR[48];
  Transform(MR, in, E_Table, 48);
  Xor(MR, ki, 48);
  S_func(in, MR);
  Transform(in, in, P_Table, 32);
}

// Each 6-bit group takes its row from its first and last bits and its column from the middle four:
// bits 1,0,1,1,0,1 give row 3 and column 6. The 4-bit result is stored least significant bit
// first.
void CDES::S_func(bool out[32], const bool in[48]) {
  for (int k = 0; k < 8; ++k, in += 6, out += 4) {
    const int row = (in[0] << 1) + in[5];
    const int col = (in[1] << 3) + (in[2] << 2) + (in[3] << 1) + in[4];
    const int v = S_Box[k][row][col];
    for (int b = 0; b < 4; ++b) out[b] = (v >> b) & 1;
  }
}

// Gathers the 1-based table positions into scratch and copies them back, so out may be the same
// array as in, as SetSubKey and DES require.
void CDES::Transform(bool* out, bool* in, const char* table, int len) {
  bool* tmp = reinterpret_cast<bool*>(m_Tmp);
  for (int i = 0; i < len; ++i) tmp[i] = in[table[i] - 1];
  std::memcpy(out, tmp, static_cast<size_t>(len));
}

void CDES::Xor(bool* a, const bool* b, int len) {
  for (int i = 0; i < len; ++i) a[i] ^= b[i];
}

// Rotates len bits left by loop: with len 28 and loop 2, bits 0 and 1 move to positions 26 and 27.
// memmove is needed because the shifted range overlaps itself.
void CDES::RotateL(bool* in, int len, int loop) {
  std::memcpy(m_Tmp, in, static_cast<size_t>(loop));
  std::memmove(in, in + loop, static_cast<size_t>(len - loop));
  std::memcpy(in + len - loop, m_Tmp, static_cast<size_t>(loop));
}

void CDES::ByteToBit(bool* out, const char* in, int bits) {
  for (int i = 0; i < bits; ++i) out[i] = (static_cast<unsigned char>(in[i >> 3]) >> (i & 7)) & 1;
}

// Clears the output bytes first because each bit is ORed in, undoing ByteToBit.
void CDES::BitToByte(char* out, const bool* in, int bits) {
  std::memset(out, 0, static_cast<size_t>(bits >> 3));
  for (int i = 0; i < bits; ++i) out[i >> 3] = static_cast<char>(out[i >> 3] | (in[i] << (i & 7)));
}
