#include "map/JpegImage.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>
#include <jerror.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <cstdint>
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
constexpr std::uint64_t kMaxPixels = 2048 * 2048;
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

// One decompressor per thread, kept from picture to picture with the file
// buffer: map views load tiles by the hundred, and creating a decompressor,
// opening a stream and growing a buffer for each was a good part of a load.
struct Decoder {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  std::vector<unsigned char> file;
  size_t length = 0;
  std::vector<JSAMPROW> rows;
  bool created = false;

  Decoder() {
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.emit_message = Silent;
    if (setjmp(errors.jump)) return;
    jpeg_create_decompress(&info);
    created = true;
  }
  ~Decoder() {
    if (created) jpeg_destroy_decompress(&info);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // The whole file into the kept buffer, which grows to the largest file
  // met (up to the trim below).
  // False when the file cannot be read or held.
  bool ReadWhole(int fd) try {
    length = 0;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_size > 0 && static_cast<size_t>(status.st_size) >= file.size())
      file.resize(static_cast<size_t>(status.st_size) + 1);
    if (file.empty()) file.resize(kFirstBuffer);
    for (;;) {
      if (length == file.size()) file.resize(file.size() * 2);
      const ssize_t n = ::read(fd, file.data() + length, file.size() - length);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      length += static_cast<size_t>(n);
    }
  } catch (const std::bad_alloc&) {
    std::vector<unsigned char>().swap(file);
    length = 0;
    return false;
  }
  // A rare large picture does not keep its buffer for the thread's life.
  void TrimBuffer() {
    if (file.size() > kKeptBuffer) std::vector<unsigned char>().swap(file);
    if (rows.size() > kKeptRows) std::vector<JSAMPROW>().swap(rows);
  }

  static constexpr size_t kFirstBuffer = 64 * 1024;
  static constexpr size_t kKeptBuffer = 4 * 1024 * 1024;
  static constexpr size_t kKeptRows = 4096;
};

Decoder* ThreadDecoder() {
  thread_local Decoder decoder;
  return decoder.created ? &decoder : nullptr;
}

int OpenFile(const CString& path) {
  return ::open(platform::MapDevicePath(path.GetString()).c_str(), O_RDONLY | O_CLOEXEC);
}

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
  Decoder* decoder = ThreadDecoder();
  if (!decoder) return;
  const int file = OpenFile(path);
  if (file < 0) {
    CString text;
    text.Format(u"无法打开文件 '%s'", path.GetString());
    cartwell::NotifyOnce(text, u"Warning");
    return;
  }
  const bool read = decoder->ReadWhole(file);
  ::close(file);
  jpeg_decompress_struct& info = decoder->info;
  if (setjmp(decoder->errors.jump)) {
    // The decompressor is kept for the next picture, back at its start.
    jpeg_abort_decompress(&info);
    decoder->TrimBuffer();
    m_Image = QImage();
    m_pBitmap.reset();
    m_bLoaded = 0;
    return;
  }
  if (!read) ERREXIT(&info, JERR_FILE_READ);
  jpeg_mem_src(&info, decoder->file.data(), static_cast<unsigned long>(decoder->length));
  jpeg_read_header(&info, TRUE);
  // Only grey and RGB pictures are drawn; four-component (CMYK/YCCK) files
  // are refused.
  if (info.num_components != 1 && info.num_components != 3) ERREXIT(&info, JERR_CONVERSION_NOTIMPL);
  // Map pictures are tiles (256 pixels square in a tile database, the
  // pyramid's tile size in a pyramid). A header claiming more than this is
  // a damaged file: refused like one before any memory is taken for it,
  // rather than decoded for seconds or turning loading off for every
  // picture when the allocation fails.
  if (static_cast<std::uint64_t>(info.image_width) * info.image_height > kMaxPixels)
    ERREXIT(&info, JERR_IMAGE_TOO_BIG);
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
    jpeg_abort_decompress(&info);
    decoder->TrimBuffer();
    return;
  }
  // All rows asked for at once: libjpeg then runs its row groups back to
  // back, which decodes a tile markedly faster than a call per row.
  std::vector<JSAMPROW>& rows = decoder->rows;
  rows.resize(info.output_height);
  unsigned char* bits = m_Image.bits();
  const size_t stride = static_cast<size_t>(m_Image.bytesPerLine());
  for (JDIMENSION y = 0; y < info.output_height; ++y) rows[y] = bits + y * stride;
  while (info.output_scanline < info.output_height)
    jpeg_read_scanlines(&info, rows.data() + info.output_scanline, info.output_height - info.output_scanline);
  CreateBitmap();
  if (m_pBitmap) {
    m_bLoaded = 1;
    jpeg_finish_decompress(&info);
  } else {
    g_loading = 0;
    m_Image = QImage();
    jpeg_abort_decompress(&info);
  }
  decoder->TrimBuffer();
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
