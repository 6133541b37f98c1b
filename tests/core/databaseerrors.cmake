# The failures of the database a clerk can meet, provoked on real databases
# (a read-only one, a key stored twice, a full disk: a tmpfs the test mounts
# as root, else that case skips), and what the clerk reads of them.
core_test(tst_adatbazishibak)
