/*
 * Adds nothing to TDBComboBase: no leading entries, so load() lists only rows.
 */
#include "DBComboList.h"

TDBComboList::TDBComboList(QWidget* parent) : TDBComboBase(parent) {}

TDBComboList::~TDBComboList() = default;
