#pragma once

#include <QString>

// The application's client credentials at an OAuth 1.0 service.
struct QNOAuthConsumer {
  QString key;
  QString secret;
};
