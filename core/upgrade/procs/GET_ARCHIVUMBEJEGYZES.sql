SET TERM !! ;
CREATE OR ALTER PROCEDURE GET_ARCHIVUMBEJEGYZES (P_TABLA SMALLINT, P_HIVATKOZAS INTEGER, P_INFORMACIO SMALLINT, P_ERTEK VARCHAR(120), P_DATUM DATE, P_IDOPONT TIME) RETURNS (R_ERTEK VARCHAR(120)) AS
BEGIN
  /* The value an archived attribute had on P_DATUM. An ARCHIVUM row holds a
     replaced value stamped with the date and time of its replacement, so
     the value valid on the date is the oldest one replaced on or after it
     (and after P_IDOPONT, a time-of-day condition applied on every date),
     or the current value P_ERTEK when nothing was replaced since. */
  R_ERTEK = P_ERTEK;
  SELECT FIRST 1 ERTEK
    FROM ARCHIVUM
   WHERE TABLA = :P_TABLA
     AND ID_HIVATKOZAS = :P_HIVATKOZAS
     AND INFORMACIO = :P_INFORMACIO
     AND DATUM >= :P_DATUM
     AND IDOPONT > :P_IDOPONT
   ORDER BY DATUM, IDOPONT, ID_ARCHIVUM
    INTO :R_ERTEK;
  SUSPEND;
END!!
SET TERM ; !!
