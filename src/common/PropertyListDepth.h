#pragma once

#include <QByteArray>

// Whether a property list's arrays and dictionaries nest at most maximumDepth
// deep, found from its bytes without building it: the XML form by its tags
// (comments, CDATA and declarations skipped), the binary form by walking its
// object table. libplist parses and frees both forms recursively, one stack
// frame per level, so a deeper file must be turned down before it gets them.
// False too for a binary list whose table points outside it or loops.
bool propertyListNestsWithin(const QByteArray &data, int maximumDepth);
