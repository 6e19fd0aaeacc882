#pragma once

#include "CardRecord.h"

#include <QList>

namespace zanvoro::test {

// Cards that test every corner of the format: Chinese, characters beyond the basic plane,
// semicolons, commas, backslashes and line breaks in values, "无", empty and null fields, long
// values, a deep class path, class names holding "/" and "\", notes with and without a date.
QList<CardRecord> awkwardCards();

} // namespace zanvoro::test
