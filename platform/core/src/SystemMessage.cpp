/*
 * Turns system error codes into message text from a fixed table, and serves FormatMessage and
 * LocalFree on top of it.
 */
#include "platform/SystemMessage.h"

#include <cstdlib>
#include <cstring>

namespace {

struct CodeText {
  DWORD code;
  const char16_t* text;
};

// The codes the platform's calls return.
constexpr CodeText kTexts[] = {
    {0, u"操作已成功完成。"},
    {2, u"找不到指定的文件。"},
    {3, u"找不到指定的路径。"},
    {5, u"访问被拒绝。"},
    {6, u"句柄无效。"},
    {8, u"内存不足，无法完成此操作。"},
    {13, u"数据无效。"},
    {18, u"没有更多的文件。"},
    {29, u"无法写入指定的设备。"},
    {30, u"无法从指定的设备读取。"},
    {32, u"文件正由另一程序使用，无法访问。"},
    {50, u"不支持此请求。"},
    {80, u"文件已存在。"},
    {87, u"参数不正确。"},
    {122, u"传给系统调用的数据区太小。"},
    {126, u"找不到指定的模块。"},
    {127, u"找不到指定的过程。"},
    {183, u"文件已存在，无法创建。"},
    {193, u"不是有效的应用程序。"},
    {234, u"还有更多数据。"},
    {259, u"没有更多数据。"},
    {995, u"线程已退出或程序已请求，输入输出操作已中止。"},
    {1113, u"此 Unicode 字符在目标代码页中没有对应的字符。"},
    {1155, u"没有与此文件关联的应用程序。"},
    {1460, u"操作超时。"},
};

}  // namespace

namespace platform {

CString SystemMessageText(DWORD code) {
  for (const CodeText& t : kTexts)
    if (t.code == code) return CString(t.text);
  // Codes not in the table get a generic text carrying the decimal code.
  CString s;
  s.Format(u"错误 %d", static_cast<int>(code));
  return s;
}

}  // namespace platform

DWORD FormatMessage(DWORD flags, LPCVOID, DWORD messageId, DWORD, char16_t* buffer, DWORD size, va_list*) {
  // Only system messages are supported; the source, language and argument parameters are ignored.
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const CString text = platform::SystemMessageText(messageId);
  const size_t length = static_cast<size_t>(text.GetLength());
  // In this mode, buffer actually points at a char16_t* that receives a malloc'd copy, and size is
  // ignored. The block is released through LocalFree, which calls free.
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    auto* block = static_cast<char16_t*>(std::malloc((length + 1) * sizeof(char16_t)));
    if (!block) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    std::memcpy(block, text.GetString(), length * sizeof(char16_t));
    block[length] = 0;
    *reinterpret_cast<char16_t**>(buffer) = block;
    return static_cast<DWORD>(length);
  }
  // The copy needs room for the terminator, so a 5-unit text needs a size of 6 or more. The return
  // value counts units without the terminator.
  if (size <= length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text.GetString(), length * sizeof(char16_t));
  buffer[length] = 0;
  return static_cast<DWORD>(length);
}

HLOCAL LocalFree(HLOCAL block) {
  std::free(block);
  return nullptr;
}
