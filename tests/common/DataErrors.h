#pragma once
// What the data-aware controls and the edits with a text limit tell the
// user (platform::reportDataError: a number or a text the field cannot
// take), collected instead of shown while the catcher lives; the handler
// before it comes back when it goes.
//
//   DataErrors told;
//   typeText(edit, QString(41, u'x'));
//   QCOMPARE(told.messages, QStringList{platform::TooLongText("Név", 40)});

#include <QString>
#include <QStringList>

#include "DBControl.h"

struct DataErrors {
  QStringList messages;
  platform::DataErrorHandler old;

  DataErrors()
      : old(platform::setDataErrorHandler(
            [this](QWidget*, const QString& m) { messages << m; })) {}
  ~DataErrors() { platform::setDataErrorHandler(old); }
  DataErrors(const DataErrors&) = delete;
  DataErrors& operator=(const DataErrors&) = delete;
};
