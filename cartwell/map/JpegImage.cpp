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
    m_Pixels.clear();
    m_Pixels.shrink_to_fit();
    m_pBitmap.reset();
    m_bLoaded = 0;
    return;
  }
  jpeg_create_decompress(&info);
  created = true;
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  const int components = info.output_components;
  // Only grey and RGB are drawn; four-component (CMYK) files are refused.
  if (components != 1 && components != 3) ERREXIT(&info, JERR_CONVERSION_NOTIMPL);
  m_nWidth = static_cast<int>(info.output_width);
  m_nHeight = static_cast<int>(info.output_height);
  m_nRowLength = m_nWidth * components;
  m_Pixels.clear();
  bool allocated = !g_failNextAllocation.exchange(false);
  if (allocated) {
    try {
      m_Pixels.assign(static_cast<size_t>(m_nHeight + 1) * static_cast<size_t>(m_nWidth) * 3, 0);
    } catch (const std::bad_alloc&) {
      allocated = false;
    }
  }
  if (!allocated) {
    g_loading = 0;
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return;
  }
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             static_cast<JDIMENSION>(m_nRowLength), 1);
  while (info.output_scanline < info.output_height) {
    jpeg_read_scanlines(&info, row, 1);
    const size_t r = info.output_scanline - 1;
    unsigned char* out = m_Pixels.data() + r * static_cast<size_t>(m_nWidth) * 3;
    if (components == 1) {
      for (int i = 0; i < m_nWidth; ++i) out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = row[0][i];
    } else {
      std::copy(row[0], row[0] + m_nRowLength, out);
    }
  }
  CreateBitmap();
  if (m_pBitmap) {
    m_bLoaded = 1;
    jpeg_finish_decompress(&info);
  } else {
    g_loading = 0;
    m_Pixels.clear();
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
}

void CJpegImage::CreateBitmap() {
  // The bitmap holds exactly the image: rows are not padded on this
  // platform, so any source rectangle inside the image shows only the image.
  m_pBitmap.reset();
  if (m_nWidth <= 0 || m_nHeight <= 0) return;
  std::vector<unsigned char> bgra(static_cast<size_t>(m_nWidth) * m_nHeight * 4);
  for (size_t k = 0; k < static_cast<size_t>(m_nHeight); ++k)
    for (size_t l = 0; l < static_cast<size_t>(m_nWidth); ++l) {
      const unsigned char* src = &m_Pixels[(k * m_nWidth + l) * 3];
      unsigned char* dst = &bgra[(k * m_nWidth + l) * 4];
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = 0xff;
    }
  auto bitmap = std::make_unique<CBitmap>();
  if (!bitmap->CreateBitmap(m_nWidth, m_nHeight, 1, 32, bgra.data())) return;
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
  m_Pixels.clear();
  m_Pixels.shrink_to_fit();
  m_pBitmap.reset();
  m_bLoaded = 0;
}
