#include "DBComboFilter.h"

TDBComboFilter::TDBComboFilter(QWidget* parent) : TDBComboBase(parent) {}

TDBComboFilter::~TDBComboFilter() = default;

// Puts the "all" entry, text mindenSzoveg with id 0, before the dataset's rows.
void TDBComboFilter::addLeadingEntries() { addEntry(mindenSzoveg_, 0); }
