// What the map engine's drawing thread knows of one map manager. It outlives
// the manager: a pass queued for a manager that has gone finds it retired.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class CMapManage;

struct MapDrawControl {
  explicit MapDrawControl(CMapManage* owner) : manager(owner) {}
  static void RunPass(MapDrawControl* control);

  // Valid while not retired; read and retired under g_csMapDraw.
  CMapManage* manager;
  bool retired = false;
  void Retire() {
    retired = true;
    manager = nullptr;
    MarkFinished(requested.load());
  }

  // Each request bumps the generation; a pass that sees a newer one stops
  // between layers and leaves the buffer as it was.
  std::atomic<long> requested{0};
  std::atomic<bool> drawn{false};
  std::atomic<long> passes{0};

  // Protected by the drawing thread's queue lock.
  bool queued = false;

  std::mutex doneLock;
  std::condition_variable doneSignal;
  long finished = 0;
  void MarkFinished(long generation) {
    {
      std::lock_guard<std::mutex> hold(doneLock);
      if (generation > finished) finished = generation;
    }
    doneSignal.notify_all();
  }
};

// Queues a pass for the manager behind control (at most one queued entry
// per manager: later requests merge into it).
void QueueMapDrawing(const std::shared_ptr<MapDrawControl>& control);
