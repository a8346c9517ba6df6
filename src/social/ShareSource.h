#pragma once

#include <QString>

#include <functional>

// One entry of the share menu: its localised title and what choosing it does.
struct ShareSource {
  QString title;
  std::function<void()> action;
};
