# Documents (the documents data module, the documents page, the add dialog
# and the document types) and the waiting list with admission.
clients_test(tst_udmd)
clients_test(tst_dokumentumlap)
clients_test(tst_ugyfel2)
