SET TERM !! ;
CREATE OR ALTER PROCEDURE NAPPLAI_ESEMNYNAPLO (P_UGYFEL INTEGER, P_DATUM1 DATE, P_DATUM2 DATE) RETURNS (R_UGYFEL INTEGER, R_UGYFELNEV VARCHAR(40), R_SZOLGALTATAS INTEGER, R_SZOLGALTATASNEV VARCHAR(40), R_1 INTEGER, R_2 INTEGER, R_3 INTEGER, R_4 INTEGER, R_5 INTEGER, R_6 INTEGER, R_7 INTEGER, R_8 INTEGER, R_9 INTEGER, R_10 INTEGER, R_11 INTEGER, R_12 INTEGER, R_13 INTEGER, R_14 INTEGER, R_15 INTEGER, R_16 INTEGER, R_17 INTEGER, R_18 INTEGER, R_19 INTEGER, R_20 INTEGER, R_21 INTEGER, R_22 INTEGER, R_23 INTEGER, R_24 INTEGER, R_25 INTEGER, R_26 INTEGER, R_27 INTEGER, R_28 INTEGER, R_29 INTEGER, R_30 INTEGER, R_31 INTEGER, R_OSSZESEN INTEGER) AS
DECLARE VARIABLE V_DATUM DATE;
DECLARE VARIABLE V_NAP INTEGER;
DECLARE VARIABLE V_DB INTEGER;
BEGIN
  /* Day-care visits of one client per service and day of the month
     (R_1..R_31), for the services valid over the whole period. The
     period is one calendar month for the report; over a longer one, days
     with the same day of month share a column (the later day wins) while
     R_OSSZESEN counts every visit. */
  R_UGYFEL = P_UGYFEL;
  R_UGYFELNEV = NULL;
  SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = :P_UGYFEL INTO :R_UGYFELNEV;

  FOR SELECT ID_SZOLGALTATAS, NEV
        FROM SZOLGALTATAS
       WHERE (DATUM2 IS NULL OR DATUM2 >= :P_DATUM2)
         AND (DATUM1 IS NULL OR DATUM1 <= :P_DATUM1)
       ORDER BY SORREND, ID_SZOLGALTATAS
        INTO :R_SZOLGALTATAS, :R_SZOLGALTATASNEV DO
  BEGIN
    R_1 = 0;
    R_2 = 0;
    R_3 = 0;
    R_4 = 0;
    R_5 = 0;
    R_6 = 0;
    R_7 = 0;
    R_8 = 0;
    R_9 = 0;
    R_10 = 0;
    R_11 = 0;
    R_12 = 0;
    R_13 = 0;
    R_14 = 0;
    R_15 = 0;
    R_16 = 0;
    R_17 = 0;
    R_18 = 0;
    R_19 = 0;
    R_20 = 0;
    R_21 = 0;
    R_22 = 0;
    R_23 = 0;
    R_24 = 0;
    R_25 = 0;
    R_26 = 0;
    R_27 = 0;
    R_28 = 0;
    R_29 = 0;
    R_30 = 0;
    R_31 = 0;
    R_OSSZESEN = 0;
    FOR SELECT DATUM, COUNT(*)
          FROM NAPLO
         WHERE ID_UGYFEL = :P_UGYFEL
           AND ID_SZOLGALTATAS = :R_SZOLGALTATAS
           AND DATUM >= :P_DATUM1 AND DATUM <= :P_DATUM2
         GROUP BY DATUM
         ORDER BY DATUM
          INTO :V_DATUM, :V_DB DO
    BEGIN
      R_OSSZESEN = R_OSSZESEN + V_DB;
      V_NAP = EXTRACT(DAY FROM V_DATUM);
      IF (V_NAP = 1) THEN R_1 = V_DB;
      ELSE IF (V_NAP = 2) THEN R_2 = V_DB;
      ELSE IF (V_NAP = 3) THEN R_3 = V_DB;
      ELSE IF (V_NAP = 4) THEN R_4 = V_DB;
      ELSE IF (V_NAP = 5) THEN R_5 = V_DB;
      ELSE IF (V_NAP = 6) THEN R_6 = V_DB;
      ELSE IF (V_NAP = 7) THEN R_7 = V_DB;
      ELSE IF (V_NAP = 8) THEN R_8 = V_DB;
      ELSE IF (V_NAP = 9) THEN R_9 = V_DB;
      ELSE IF (V_NAP = 10) THEN R_10 = V_DB;
      ELSE IF (V_NAP = 11) THEN R_11 = V_DB;
      ELSE IF (V_NAP = 12) THEN R_12 = V_DB;
      ELSE IF (V_NAP = 13) THEN R_13 = V_DB;
      ELSE IF (V_NAP = 14) THEN R_14 = V_DB;
      ELSE IF (V_NAP = 15) THEN R_15 = V_DB;
      ELSE IF (V_NAP = 16) THEN R_16 = V_DB;
      ELSE IF (V_NAP = 17) THEN R_17 = V_DB;
      ELSE IF (V_NAP = 18) THEN R_18 = V_DB;
      ELSE IF (V_NAP = 19) THEN R_19 = V_DB;
      ELSE IF (V_NAP = 20) THEN R_20 = V_DB;
      ELSE IF (V_NAP = 21) THEN R_21 = V_DB;
      ELSE IF (V_NAP = 22) THEN R_22 = V_DB;
      ELSE IF (V_NAP = 23) THEN R_23 = V_DB;
      ELSE IF (V_NAP = 24) THEN R_24 = V_DB;
      ELSE IF (V_NAP = 25) THEN R_25 = V_DB;
      ELSE IF (V_NAP = 26) THEN R_26 = V_DB;
      ELSE IF (V_NAP = 27) THEN R_27 = V_DB;
      ELSE IF (V_NAP = 28) THEN R_28 = V_DB;
      ELSE IF (V_NAP = 29) THEN R_29 = V_DB;
      ELSE IF (V_NAP = 30) THEN R_30 = V_DB;
      ELSE IF (V_NAP = 31) THEN R_31 = V_DB;
    END
    SUSPEND;
  END
END!!
SET TERM ; !!
