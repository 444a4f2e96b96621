#include "map/JpegImage.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>
#include <jerror.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <mutex>
#include <new>
#include <set>

#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/Notifier.h"

namespace {

std::atomic<int> g_loading{1};
std::atomic<bool> g_failNextAllocation{false};

// libjpeg's standard error exit ends the process; this one jumps back to
// the load, which then fails alone.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void ErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

void Silent(j_common_ptr, int) {}

}  // namespace

namespace cartwell {

void NotifyOnce(const CString& text, const CString& caption, const CString& key) {
  static std::mutex lock;
  static std::set<std::u16string> shown;
  {
    const CString& name = key.IsEmpty() ? text : key;
    std::lock_guard<std::mutex> hold(lock);
    if (!shown.insert(std::u16string(name.GetString(), static_cast<size_t>(name.GetLength()))).second) return;
  }
  auto show = [text, caption] { ::MessageBox(nullptr, text.GetString(), caption.GetString(), MB_OK | MB_ICONEXCLAMATION); };
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() != app->thread())
    QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
  else
    show();
}

bool MakeFolders(const CString& folder) {
  std::error_code ec;
  const std::filesystem::path host = platform::MapDevicePath(folder.GetString());
  std::filesystem::create_directories(host, ec);
  return std::filesystem::is_directory(host, ec);
}

bool WriteFileWhole(const CString& file, const unsigned char* data, size_t length) {
  namespace fs = std::filesystem;
  const fs::path target = platform::MapDevicePath(file.GetString());
  // One temporary name per thread, so two passes never share one.
  fs::path temp = target;
  temp += ".part" + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()) % 1000000);
  std::error_code ec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

}  // namespace cartwell

bool CJpegImage::IsLoadingEnabled() { return g_loading.load() != 0; }

void CJpegImage::FailNextAllocation() { g_failNextAllocation = true; }

void CJpegImage::Load(const CString& path) {
  if (!g_loading.load()) return;
  FILE* file = std::fopen(platform::MapDevicePath(path.GetString()).c_str(), "rb");
  if (!file) {
    CString text;
    text.Format(u"无法打开文件 '%s'", path.GetString());
    cartwell::NotifyOnce(text, u"Warning");
    return;
  }
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.emit_message = Silent;
  // Locals changed after setjmp must be volatile to be read after a jump.
  volatile bool created = false;
  if (setjmp(errors.jump)) {
    if (created) jpeg_destroy_decompress(&info);
    std::fclose(file);
    m_Image = QImage();
    m_pBitmap.reset();
    m_bLoaded = 0;
    return;
  }
  jpeg_create_decompress(&info);
  created = true;
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // Only grey and RGB pictures are drawn; four-component (CMYK/YCCK) files
  // are refused.
  if (info.num_components != 1 && info.num_components != 3) ERREXIT(&info, JERR_CONVERSION_NOTIMPL);
  // libjpeg's own RGB (grey copied into all three), laid out as the screen
  // bitmap holds it, so drawing never converts the picture.
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  m_nWidth = static_cast<int>(info.output_width);
  m_nHeight = static_cast<int>(info.output_height);
  m_nRowLength = m_nWidth * 3;
  // One buffer per picture, shared with its bitmap, as a device-independent
  // bitmap's bits were.
  m_Image = QImage();
  bool allocated = !g_failNextAllocation.exchange(false);
  if (allocated) {
    m_Image = QImage(m_nWidth, m_nHeight, QImage::Format_RGB32);
    allocated = !m_Image.isNull();
  }
  if (!allocated) {
    g_loading = 0;
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = m_Image.scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  CreateBitmap();
  if (m_pBitmap) {
    m_bLoaded = 1;
    jpeg_finish_decompress(&info);
  } else {
    g_loading = 0;
    m_Image = QImage();
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
}

std::vector<unsigned char> CJpegImage::GetPixels() const {
  std::vector<unsigned char> rows;
  if (m_Image.isNull()) return rows;
  rows.assign(static_cast<size_t>(m_nWidth) * 3 * static_cast<size_t>(m_nHeight + 1), 0);
  unsigned char* out = rows.data();
  for (int y = 0; y < m_nHeight; ++y) {
    const unsigned char* bgra = m_Image.constScanLine(y);
    for (int x = 0; x < m_nWidth; ++x, bgra += 4, out += 3) {
      out[0] = bgra[2];
      out[1] = bgra[1];
      out[2] = bgra[0];
    }
  }
  return rows;
}

void CJpegImage::CreateBitmap() {
  // The bitmap shares the decoded picture: a source rectangle inside the
  // image shows only the image.
  m_pBitmap.reset();
  if (m_nWidth <= 0 || m_nHeight <= 0 || m_Image.isNull()) return;
  auto bitmap = std::make_unique<CBitmap>();
  bitmap->SetImage(m_Image);
  m_pBitmap = std::move(bitmap);
}

void CJpegImage::Draw(CDC* dc, CRect destination, CRect source) {
  if (!dc || !m_pBitmap) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  CBitmap* old = memory.SelectObject(m_pBitmap.get());
  dc->StretchBlt(destination.left, destination.top, destination.Width(), destination.Height(), &memory, source.left,
                 source.top, source.Width(), source.Height(), SRCCOPY);
  memory.SelectObject(old);
  memory.DeleteDC();
}

void CJpegImage::Release() {
  if (m_bLoaded) g_loading = 1;
  m_Image = QImage();
  m_pBitmap.reset();
  m_bLoaded = 0;
}
