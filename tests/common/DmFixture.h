#pragma once
// A database at the current schema version for tests of the data modules.
// The starting schema is created and upgraded once per test process; each
// test that writes gets a copy of that file.

#include <QString>
#include <QStringList>
#include <memory>

class Tdm;
class Tdml;

namespace testdb {

// Path of the upgraded template database (made on first use).
QString upgradedTemplate();

// A fresh copy of the template in a temporary folder of the process.
QString copyOfUpgraded(const QString& name);

// A data module connected to the given file; messages it would show are
// collected in *messages when given. The module is set as the global dm.
std::unique_ptr<Tdm> openDm(const QString& file, QStringList* messages = nullptr);

// The list data module on the connection of dm, set as the global dml and
// opened as at start-up.
std::unique_ptr<Tdml> openDml();

}  // namespace testdb
