#pragma once
// The busy window's showings ("busy") and hidings ("-busy") in the order
// they come, with whatever else the test notes in between (a dialog that
// came up, a message):
//
//   BusyTimeline timeline(formPleaseWait);
//   whenModal("TformX", [&](QDialog*) { timeline.events << "dialog"; ... });
//   ...
//   QCOMPARE(timeline.events, (QStringList{"busy", "-busy", "dialog"}));
//
// `onShow`, when set, runs at each showing (to make something happen just
// as the work behind the busy window begins). The window is watched from
// the constructor, or from watch(), as long as the timeline lives.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class BusyTimeline : public QObject {
 public:
  explicit BusyTimeline(QWidget* busyWindow = nullptr) {
    if (busyWindow) watch(busyWindow);
  }
  ~BusyTimeline() override {
    if (window_) window_->removeEventFilter(this);
  }
  BusyTimeline(const BusyTimeline&) = delete;
  BusyTimeline& operator=(const BusyTimeline&) = delete;

  void watch(QWidget* busyWindow) {
    window_ = busyWindow;
    busyWindow->installEventFilter(this);
  }

  QStringList events;
  std::function<void()> onShow;

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      events << QStringLiteral("busy");
      if (onShow) onShow();
    } else if (e->type() == QEvent::Hide) {
      events << QStringLiteral("-busy");
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
};
