#pragma once

#include <QString>
#include <functional>

class QNDrawerViewController;

// One source of the drawer's list: its caption and what makes its first
// card and puts it in the drawer.
struct GrabSource {
  QString title;
  std::function<void(QNDrawerViewController &drawer)> action;
};
