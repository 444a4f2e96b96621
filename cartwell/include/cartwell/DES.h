// The block cipher of protected coordinate-system files: DES tables and
// rounds with least-significant-bit-first bit numbering and no exchange of
// the halves before the final permutation; two-key triple mode (E-D-E) for
// keys longer than 8 bytes. Electronic code book over 8-byte blocks.
#pragma once

#include <cstdint>

class CDES {
 public:
  CDES();
  ~CDES();

  // Ciphers datalen bytes rounded up to a multiple of 8 from in to out
  // (out may equal in); type false enciphers, true deciphers. false for a
  // null pointer or nothing to cipher.
  bool Des_Go(char* out, const char* in, long datalen, const char* key, int keylen, bool type);

 protected:
  using PSubKey = bool (*)[16][48];

  void SetKey(const char* key, int len);
  void SetSubKey(PSubKey pSubKey, const char key[8]);
  void DES(char out[8], const char in[8], const PSubKey pSubKey, bool type);
  void F_func(bool in[32], const bool ki[48]);
  void S_func(bool out[32], const bool in[48]);
  void Transform(bool* out, bool* in, const char* table, int len);
  static void Xor(bool* a, const bool* b, int len);
  void RotateL(bool* in, int len, int loop);
  static void ByteToBit(bool* out, const char* in, int bits);
  static void BitToByte(char* out, const bool* in, int bits);

 private:
  bool m_SubKey[2][16][48];
  bool m_Is3DES = false;
  char m_Tmp[256];
  char m_deskey[16];
};
