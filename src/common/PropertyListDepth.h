#pragma once

#include <QByteArray>

// Whether libplist can be given a property list: its arrays and dictionaries
// nest at most maximumDepth deep and no key holds a NUL, found from its bytes
// without building it. The XML form is checked by its tags (comments, CDATA
// and declarations skipped; its keys are read up to a NUL), the binary form by
// walking its object table. libplist parses and frees both forms recursively,
// one stack frame per level, and asserts on a key holding a NUL, so such a
// list must be turned down before it gets them. False too for a binary list
// whose table points outside it or loops.
bool propertyListFitsParser(const QByteArray &data, int maximumDepth);
