# The reference-data hub with its sheets, the locality and BNO code
# pickers, and the printer register.
core_test(tst_torzsadat)
core_test(tst_pickers)
core_test(tst_nyomtato)
# Enter and Space in the core lists and pickers that share the list keys.
core_test(tst_corelistkeys)
