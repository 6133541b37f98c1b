SET TERM !! ;
CREATE OR ALTER PROCEDURE GET_RADEZIDI_ORASZAM (P_DATUM1 DATE, P_DATUM2 DATE, P_UGYFEL INTEGER, P_EVES SMALLINT) RETURNS (R_SZOLGALTATAS INTEGER, R_SORREND INTEGER, R_MENNYISEG DOUBLE PRECISION, R_ORA DOUBLE PRECISION, R_PERC DOUBLE PRECISION) AS
DECLARE VARIABLE V_OSSZES DOUBLE PRECISION;
BEGIN
  /* Care minutes of P_DATUM1..P_DATUM2 per service, in SORREND order, for
     one client (P_UGYFEL) or for all (P_UGYFEL = 0); then the total in
     minutes (0 / 9998, only when P_EVES = 0) and the total split into
     hours and minutes (-1 / 9999). Only reads the recorded care
     (version-1 columns), so it stands from the first upgrade step. */
  V_OSSZES = 0;
  FOR SELECT ID_SZOLGALTATAS, SORREND
        FROM SZOLGALTATAS
       ORDER BY SORREND, ID_SZOLGALTATAS
        INTO :R_SZOLGALTATAS, :R_SORREND DO
  BEGIN
    IF (P_UGYFEL = 0) THEN
      SELECT COALESCE(SUM(MENNYISEG), 0)
        FROM NAPLO
       WHERE ID_SZOLGALTATAS = :R_SZOLGALTATAS
         AND DATUM >= :P_DATUM1 AND DATUM <= :P_DATUM2
        INTO :R_MENNYISEG;
    ELSE
      /* One client: through the client's index alone (a client has a few
         rows; the service and date indexes select far more). */
      SELECT COALESCE(SUM(MENNYISEG), 0)
        FROM NAPLO
       WHERE ID_UGYFEL = :P_UGYFEL
         AND ID_SZOLGALTATAS + 0 = :R_SZOLGALTATAS
         AND DATUM + 0 >= :P_DATUM1 AND DATUM + 0 <= :P_DATUM2
        INTO :R_MENNYISEG;
    V_OSSZES = V_OSSZES + R_MENNYISEG;
    R_ORA = FLOOR(R_MENNYISEG / 60.0);
    R_PERC = R_MENNYISEG - R_ORA * 60.0;
    SUSPEND;
  END

  /* The minutes-total row leaves R_ORA and R_PERC as the last service row
     had them: its readers take R_MENNYISEG only. */
  IF (P_EVES = 0) THEN
  BEGIN
    R_SZOLGALTATAS = 0;
    R_SORREND = 9998;
    R_MENNYISEG = V_OSSZES;
    SUSPEND;
  END

  R_SZOLGALTATAS = -1;
  R_SORREND = 9999;
  R_MENNYISEG = V_OSSZES;
  R_ORA = FLOOR(V_OSSZES / 60.0);
  R_PERC = V_OSSZES - R_ORA * 60.0;
  SUSPEND;
END!!
SET TERM ; !!
