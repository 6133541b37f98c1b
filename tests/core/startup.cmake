# What the program sets up before its first window: locale, name, Qt's own
# Hungarian translations.
core_test(tst_alkalmazas)
