// Programs and documents started from the system's code.
#include "platform/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/Handle.h"
#include "platform/Thread.h"

extern char** environ;

namespace fs = std::filesystem;

namespace platform {
namespace {

// Signalled once the reaper thread has seen the process end. exitCode holds STILL_ACTIVE until
// then.
class ProcessObject : public KernelObject, public Waitable {
 public:
  bool Signalled() const override { return finished; }
  pid_t pid = -1;
  bool finished = false;  // guarded by WaitLock()
  DWORD exitCode = STILL_ACTIVE;
};

bool IsExecutable(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
}

// For "App.exe" it tries "App.exe" and then "App", without regard to case, and accepts only a
// regular file the caller may execute.
fs::path FindProgram(const fs::path& folder, const std::u16string& fileName) {
  std::u16string stem = fileName;
  if (stem.size() > 4 && SameFileName(stem.substr(stem.size() - 4), u".exe")) stem.resize(stem.size() - 4);
  std::error_code ec;
  for (const std::u16string& want : {fileName, stem}) {
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (SameFileName(FromUtf8(entry.path().filename().string()), want) && IsExecutable(entry.path()))
        return entry.path();
    }
  }
  return {};
}

// How long a document's opener is given to fail before it counts as started,
// and its exit code for a file it cannot find.
constexpr DWORD kOpenerVerdictMs = 2000;
constexpr DWORD kOpenerNoFile = 2;

bool IsProgramName(std::u16string_view name) {
  return name.size() > 4 && SameFileName(name.substr(name.size() - 4), u".exe");
}

// Searches each entry of PATH, skipping empty ones, and falls back to /usr/bin:/bin when PATH is
// unset.
bool HostHas(const char* program) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Starts argv[0] with the arguments; the process object is signalled when it ends.
std::shared_ptr<ProcessObject> Spawn(const std::vector<std::string>& argv, const std::string& directory,
                                     DWORD* error) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = -1;
  int r = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) {
    *error = r == ENOENT ? ERROR_FILE_NOT_FOUND : r == EACCES ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER;
    return nullptr;
  }
  auto process = std::make_shared<ProcessObject>();
  process->pid = pid;
  // Reap it whether or not anyone keeps the handle.
  std::thread([process] {
    int status = 0;
    while (waitpid(process->pid, &status, 0) < 0 && errno == EINTR) {
    }
    {
      std::lock_guard<std::mutex> g(WaitLock());
      process->finished = true;
      process->exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 0xC000013Au;
    }
    NotifyWaiters();
  }).detach();
  return process;
}

}  // namespace

// Only names ending in .exe are accepted; a bare name is looked for in the program folder.
std::string ProgramHostPath(const char16_t* name) {
  if (!name || !*name || !IsProgramName(name)) return {};
  std::u16string n(name);
  fs::path host = n.find_first_of(u"\\/") == std::u16string::npos ? ProgramFolder() / ToUtf8(n) : MapDevicePath(n);
  return FindProgram(host.parent_path(), FromUtf8(host.filename().string())).string();
}

// Splits on spaces and tabs outside double quotes, and drops the quote characters. For example a
// "b c" "" gives a, b c and an empty word, while ab"c d"e gives abc de. Backslashes get no special
// treatment.
std::vector<std::string> SplitCommandLine(std::u16string_view line) {
  std::vector<std::string> words;
  std::u16string cur;
  bool quoted = false, any = false;
  for (char16_t c : line) {
    if (c == u'"') {
      quoted = !quoted;
      any = true;
    } else if ((c == u' ' || c == u'\t') && !quoted) {
      if (any) words.push_back(ToUtf8(cur));
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) words.push_back(ToUtf8(cur));
  return words;
}

}  // namespace platform

using namespace platform;

// A .exe name is run with lpParameters split into arguments. Any other name must exist after
// mapping and is handed to xdg-open. A name that begins with ':' counts as not found.
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info) {
  if (!info || !info->lpFile || !*info->lpFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = nullptr;
  std::u16string file(info->lpFile);
  std::vector<std::string> argv;
  DWORD error = ERROR_FILE_NOT_FOUND;
  if (IsProgramName(file)) {
    std::string program = ProgramHostPath(info->lpFile);
    if (program.empty()) {
      info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(SE_ERR_FNF));
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    argv.push_back(program);
    if (info->lpParameters)
      for (auto& w : SplitCommandLine(info->lpParameters)) argv.push_back(w);
  } else {
    fs::path document = file[0] == u':' ? fs::path() : MapDevicePath(file);
    std::error_code ec;
    if (document.empty() || !fs::exists(document, ec)) {
      info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(SE_ERR_FNF));
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    if (!HostHas("xdg-open")) {
      info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(SE_ERR_NOASSOC));
      SetLastError(ERROR_NO_ASSOCIATION);
      return FALSE;
    }
    argv = {"xdg-open", document.string()};
  }
  std::string directory = info->lpDirectory ? MapDevicePath(info->lpDirectory).string() : std::string();
  auto process = Spawn(argv, directory, &error);
  if (!process) {
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(SE_ERR_FNF));
    SetLastError(error);
    return FALSE;
  }
  HANDLE handle = AddHandle(process);
  if (argv.front() == "xdg-open") {
    // The opener reports a document it has no viewer for (or no display to
    // show it on) by ending at once with an error; a viewer it started keeps
    // it running or lets it end with 0.
    if (WaitForSingleObject(handle, kOpenerVerdictMs) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(handle, &code);
      if (code != 0) {
        CloseHandle(handle);
        const bool missing = code == kOpenerNoFile;
        info->hInstApp =
            reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(missing ? SE_ERR_FNF : SE_ERR_NOASSOC));
        SetLastError(missing ? ERROR_FILE_NOT_FOUND : ERROR_NO_ASSOCIATION);
        return FALSE;
      }
    }
  }
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(42));
  // Without SEE_MASK_NOCLOSEPROCESS the handle is closed here, but the reaper thread still waits
  // for the process.
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS)
    info->hProcess = handle;
  else
    CloseHandle(handle);
  return TRUE;
}

// The program comes from application, or else from the first word of the command line, and gets
// .exe added when it lacks it. Both returned handles refer to the same process object, and both
// ids are its pid.
BOOL CreateProcess(const char16_t* application, char16_t* commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                   BOOL, DWORD, LPVOID, const char16_t* currentDirectory, LPSTARTUPINFO,
                   LPPROCESS_INFORMATION processInfo) {
  std::vector<std::string> words = SplitCommandLine(commandLine ? std::u16string_view(commandLine) : u"");
  std::u16string program;
  if (application && *application) {
    program = application;
  } else if (!words.empty()) {
    program = FromUtf8(words.front());
    words.erase(words.begin());
  }
  if (program.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!IsProgramName(program)) program += u".exe";
  std::string host = ProgramHostPath(program.c_str());
  if (host.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::vector<std::string> argv{host};
  argv.insert(argv.end(), words.begin(), words.end());
  DWORD error = ERROR_FILE_NOT_FOUND;
  std::string directory = currentDirectory ? MapDevicePath(currentDirectory).string() : std::string();
  auto process = Spawn(argv, directory, &error);
  if (!process) {
    SetLastError(error);
    return FALSE;
  }
  if (processInfo) {
    processInfo->hProcess = AddHandle(process);
    processInfo->hThread = AddHandle(process);
    processInfo->dwProcessId = static_cast<DWORD>(process->pid);
    processInfo->dwThreadId = static_cast<DWORD>(process->pid);
  }
  return TRUE;
}

// Reads under WaitLock() because the reaper thread writes exitCode under that lock.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  auto p = FindHandleAs<ProcessObject>(process);
  if (!p || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(WaitLock());
  *exitCode = p->exitCode;
  return TRUE;
}

// Sends SIGTERM and ignores the requested exit code. A process already seen to end returns TRUE
// without being signalled.
BOOL TerminateProcess(HANDLE process, UINT) {
  auto p = FindHandleAs<ProcessObject>(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> g(WaitLock());
    if (p->finished) return TRUE;
  }
  return kill(p->pid, SIGTERM) == 0 ? TRUE : FALSE;
}
