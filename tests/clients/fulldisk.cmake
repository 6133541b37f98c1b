# Every file the program writes for the user, written to a full disk (a
# small tmpfs the test mounts: it runs as root, else it skips).
clients_test(tst_fulldisk)
