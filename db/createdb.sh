#!/bin/sh
# Creates a new, empty records database from the starting schema:
#   db/createdb.sh /path/to/radezid.fdb
# The program upgrades it to the current schema version at its first start.
set -e
if [ -z "$1" ]; then echo "usage: $0 DATABASE_FILE" >&2; exit 2; fi
DB=$(readlink -f "$1")
HERE=$(dirname "$(readlink -f "$0")")
if [ -e "$DB" ]; then echo "$DB already exists" >&2; exit 1; fi
ISQL=$(command -v isql-fb || command -v isql)
mkdir -p "$(dirname "$DB")"
{
  echo "SET SQL DIALECT 3;"
  echo "CREATE DATABASE '$DB' USER 'SYSDBA' DEFAULT CHARACTER SET WIN1250;"
  cat "$HERE/radezid_v1.sql"
} | ISC_USER=${ISC_USER:-SYSDBA} "$ISQL" -q -b -ch UTF8 -user "${ISC_USER:-SYSDBA}"
echo "created $DB"
