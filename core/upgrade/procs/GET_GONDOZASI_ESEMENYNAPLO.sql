SET TERM !! ;
CREATE OR ALTER PROCEDURE GET_GONDOZASI_ESEMENYNAPLO (P_DATUM1 DATE, P_DATUM2 DATE) RETURNS (R_BNO INTEGER, R_BNO_KOD VARCHAR(4), R_UGYFEL INTEGER, R_UGYFEL_SORSZAM VARCHAR(10), R_UGYFELNEV VARCHAR(40), R_ALKALMAZOTT INTEGER, R_ALKALMAZOTTNEV VARCHAR(40), R_SZOLGALTATAS1 DOUBLE PRECISION, R_SZOLGALTATAS2 DOUBLE PRECISION, R_SZOLGALTATAS3 DOUBLE PRECISION, R_SZOLGALTATAS4 DOUBLE PRECISION, R_SZOLGALTATAS5 DOUBLE PRECISION, R_SZOLGALTATAS6 DOUBLE PRECISION, R_SZOLGALTATAS7 DOUBLE PRECISION, R_SZOLGALTATAS8 DOUBLE PRECISION, R_MENNYISEG DOUBLE PRECISION, R_KEZDETE DATE, R_VEGE DATE, R_NAPOK INTEGER, R_ATLAG INTEGER, R_TAMOGATAS SMALLINT, R_BNO_CSOPORT VARCHAR(20), R_TALAKOZAS INTEGER) AS
DECLARE VARIABLE V_EV INTEGER;
DECLARE VARIABLE V_HO1 INTEGER;
DECLARE VARIABLE V_HO2 INTEGER;
DECLARE VARIABLE V_W1 DATE;
DECLARE VARIABLE V_W2 DATE;
DECLARE VARIABLE V_NEGYEDEVES SMALLINT;
DECLARE VARIABLE V_SZOVEGES SMALLINT;
DECLARE VARIABLE V_SORSZAM INTEGER;
DECLARE VARIABLE V_NYILVSZAM VARCHAR(10);
DECLARE VARIABLE V_BELEPES DATE;
DECLARE VARIABLE V_KILEPES DATE;
DECLARE VARIABLE V_BETU VARCHAR(4);
DECLARE VARIABLE V_CSOPORT_BETU VARCHAR(4);
DECLARE VARIABLE V_CSOPORT VARCHAR(20);
DECLARE VARIABLE V_ALSO VARCHAR(4);
DECLARE VARIABLE V_FELSO VARCHAR(4);
DECLARE VARIABLE V_KEZDET DATE;
DECLARE VARIABLE V_VEGE DATE;
DECLARE VARIABLE V_ELSO DATE;
DECLARE VARIABLE V_UTOLSO DATE;
DECLARE VARIABLE V_SZAMOLVA DATE;
DECLARE VARIABLE V_JELZO SMALLINT;
BEGIN
  /* revision 6 */
  /* Care and event diary of P_DATUM1..P_DATUM2: one row per ICD code,
     client and worker (and per name and subsidy flag the client had on
     the dates of its events), with the days of care counted in the period,
     the care minutes in the diary's service columns and the number of
     events, each of them counted in one row only.

     The diary's kind follows the year of P_DATUM1: before 2016 quarterly
     (service column numbers NEGYEDEVES_OSZLOPINDEX 5..11 into columns
     1..7), from 2016 half-yearly (FELEVES_OSZLOPINDEX 5..12 into 1..8).
     A period that is a whole quarter or half-year counts the days of care
     over that quarter or half-year (W1..W2); any other period over itself.
     Sums and counts always cover P_DATUM1..P_DATUM2 exactly. */
  V_EV = EXTRACT(YEAR FROM P_DATUM1);
  V_HO1 = EXTRACT(MONTH FROM P_DATUM1);
  V_HO2 = EXTRACT(MONTH FROM P_DATUM2);
  V_W1 = P_DATUM1;
  V_W2 = P_DATUM2;
  IF (V_EV < 2016) THEN
  BEGIN
    V_NEGYEDEVES = 1;
    IF ((V_HO1 = 1 AND V_HO2 = 3) OR (V_HO1 = 4 AND V_HO2 = 6)
        OR (V_HO1 = 7 AND V_HO2 = 9) OR (V_HO1 = 10 AND V_HO2 = 12)) THEN
    BEGIN
      V_W1 = P_DATUM1 - EXTRACT(DAY FROM P_DATUM1) + 1;
      V_W2 = DATEADD(-1 DAY TO DATEADD(3 MONTH TO V_W1));
      IF (V_W2 < P_DATUM2) THEN V_W2 = P_DATUM2;
    END
  END
  ELSE
  BEGIN
    V_NEGYEDEVES = 0;
    IF ((V_HO1 = 1 AND V_HO2 = 6) OR (V_HO1 = 7 AND V_HO2 = 12)) THEN
    BEGIN
      V_W1 = P_DATUM1 - EXTRACT(DAY FROM P_DATUM1) + 1;
      V_W2 = DATEADD(-1 DAY TO DATEADD(6 MONTH TO V_W1));
      IF (V_W2 < P_DATUM2) THEN V_W2 = P_DATUM2;
    END
  END

  /* Register numbers: numeric (SORSZAM) unless the options ask for the
     textual ones. */
  V_SZOVEGES = NULL;
  SELECT FIRST 1 SZOVEGES_NYILVSZAM FROM OPCIO ORDER BY ID_OPCIO INTO :V_SZOVEGES;

  /* One row per ICD code, client, worker, and the name and subsidy flag
     the client had on the event's date. Each row sums only its own events:
     a client renamed or re-flagged inside the period has its events split
     between its rows, never counted in more than one. Minutes go to the
     service column of the event's service (none when its number is outside
     the diary's columns); the events of a service that exists are counted. */
  FOR SELECT E.ID_BNO, E.ID_UGYFEL, E.KOD, E.SORSZAM, E.NEV_NAPON, E.ALKALMAZOTTNEV,
             E.BELEPES, E.KILEPES, E.ID_ALKALMAZOTT, E.TAMOGATAS_NAPON, E.NYILVANTARTASI_SZAM,
             COALESCE(SUM(IIF(E.OSZLOP = 5, E.MENNYISEG, 0)), 0),
             COALESCE(SUM(IIF(E.OSZLOP = 6, E.MENNYISEG, 0)), 0),
             COALESCE(SUM(IIF(E.OSZLOP = 7, E.MENNYISEG, 0)), 0),
             COALESCE(SUM(IIF(E.OSZLOP = 8, E.MENNYISEG, 0)), 0),
             COALESCE(SUM(IIF(E.OSZLOP = 9, E.MENNYISEG, 0)), 0),
             COALESCE(SUM(IIF(E.OSZLOP = 10, E.MENNYISEG, 0)), 0),
             COALESCE(SUM(IIF(E.OSZLOP = 11, E.MENNYISEG, 0)), 0),
             COALESCE(SUM(IIF(E.OSZLOP = 12, E.MENNYISEG, 0)), 0),
             COUNT(E.ID_SZOLGALTATAS)
        FROM (SELECT N.ID_BNO, N.ID_UGYFEL, B.KOD, U.SORSZAM,
                     (SELECT A1.R_ERTEK
                        FROM GET_ARCHIVUMBEJEGYZES(1, N.ID_UGYFEL, 1, U.NEV, N.DATUM,
                                                   CAST('00:00:00' AS TIME)) A1) AS NEV_NAPON,
                     A.NEV AS ALKALMAZOTTNEV, U.BELEPES, U.KILEPES, N.ID_ALKALMAZOTT,
                     (SELECT T1.R_TAMOGATAS
                        FROM GET_UGYFEL_TAMOGATAS(N.DATUM, N.ID_UGYFEL) T1) AS TAMOGATAS_NAPON,
                     U.NYILVANTARTASI_SZAM, N.MENNYISEG, S.ID_SZOLGALTATAS,
                     IIF(:V_NEGYEDEVES = 1, S.NEGYEDEVES_OSZLOPINDEX,
                         S.FELEVES_OSZLOPINDEX) AS OSZLOP
                FROM NAPLO N
                JOIN UGYFEL U ON U.ID_UGYFEL = N.ID_UGYFEL
                JOIN BNO B ON B.ID_BNO = N.ID_BNO
                JOIN ALKALMAZOTT A ON A.ID_ALKALMAZOTT = N.ID_ALKALMAZOTT
                LEFT JOIN SZOLGALTATAS S ON S.ID_SZOLGALTATAS = N.ID_SZOLGALTATAS
               WHERE N.DATUM >= :P_DATUM1 AND N.DATUM <= :P_DATUM2) E
       GROUP BY E.ID_BNO, E.ID_UGYFEL, E.KOD, E.SORSZAM, E.NEV_NAPON, E.ALKALMAZOTTNEV,
                E.BELEPES, E.KILEPES, E.ID_ALKALMAZOTT, E.TAMOGATAS_NAPON,
                E.NYILVANTARTASI_SZAM
        INTO :R_BNO, :R_UGYFEL, :R_BNO_KOD, :V_SORSZAM, :R_UGYFELNEV,
             :R_ALKALMAZOTTNEV, :V_BELEPES, :V_KILEPES, :R_ALKALMAZOTT,
             :R_TAMOGATAS, :V_NYILVSZAM,
             :R_SZOLGALTATAS1, :R_SZOLGALTATAS2, :R_SZOLGALTATAS3, :R_SZOLGALTATAS4,
             :R_SZOLGALTATAS5, :R_SZOLGALTATAS6, :R_SZOLGALTATAS7, :R_SZOLGALTATAS8,
             :R_TALAKOZAS DO
  BEGIN
    /* ICD group: the lowest and highest code with the same first letter
       (looked up once per letter; the codes do not change meanwhile). */
    V_BETU = substr(R_BNO_KOD, 1, 1);
    IF (V_CSOPORT_BETU IS DISTINCT FROM V_BETU) THEN
    BEGIN
      V_ALSO = NULL;
      V_FELSO = NULL;
      SELECT MIN(KOD), MAX(KOD) FROM BNO WHERE KOD STARTING WITH :V_BETU
        INTO :V_ALSO, :V_FELSO;
      IF (V_ALSO = V_FELSO) THEN
        V_CSOPORT = V_ALSO;
      ELSE
        V_CSOPORT = V_ALSO || ' - ' || V_FELSO;
      V_CSOPORT_BETU = V_BETU;
    END
    R_BNO_CSOPORT = V_CSOPORT;

    IF (V_SZOVEGES = 0) THEN
      R_UGYFEL_SORSZAM = V_SORSZAM;
    ELSE
      R_UGYFEL_SORSZAM = V_NYILVSZAM;

    /* Days of care: the client's care inside the window... */
    R_KEZDETE = V_BELEPES;
    IF (R_KEZDETE < V_W1 OR R_KEZDETE > V_W2) THEN R_KEZDETE = V_W1;
    R_VEGE = V_KILEPES;
    IF (R_VEGE IS NULL OR R_VEGE > V_W2 OR R_VEGE < V_W1) THEN R_VEGE = V_W2;

    /* ...narrowed by the client's period of this ICD code... */
    V_KEZDET = NULL;
    V_VEGE = NULL;
    SELECT FIRST 1 KEZDET, VEGE
      FROM UGYFELBNO
     WHERE ID_UGYFEL = :R_UGYFEL AND ID_BNO = :R_BNO
      INTO :V_KEZDET, :V_VEGE;
    IF (V_KEZDET > R_KEZDETE) THEN R_KEZDETE = V_KEZDET;
    /* the zero date is the empty date: no end */
    IF (V_VEGE < R_VEGE AND V_VEGE > DATE '1899-12-30') THEN R_VEGE = V_VEGE;

    /* ...and by the client's subsidy periods of the row's flag: the days
       of the window that lie in any of them, each day once (periods may
       overlap; one without an end, NULL or the zero date the program
       keeps for an empty date, runs to the window's end), from the
       first to the last of them. Without a period of the flag nothing
       narrows. A client without a flag of its own (NULL) is not
       subsidised, as the diary groups it. */
    R_NAPOK = NULL;
    V_JELZO = COALESCE(R_TAMOGATAS, 0);
    IF (EXISTS(SELECT 1 FROM UGYFELTAMOGATAS
                WHERE ID_UGYFEL = :R_UGYFEL AND TAMOGATAS = :V_JELZO)) THEN
    BEGIN
      IF (R_KEZDETE IS NULL) THEN
      BEGIN
        /* No admission date: the days are not known; the last day is the
           last one of the periods up to the window's. */
        V_UTOLSO = NULL;
        SELECT MAX(IIF(VEGE IS NULL OR VEGE = DATE '1899-12-30' OR VEGE > :R_VEGE, :R_VEGE, VEGE))
          FROM UGYFELTAMOGATAS
         WHERE ID_UGYFEL = :R_UGYFEL AND TAMOGATAS = :V_JELZO AND KEZDET <= :R_VEGE
          INTO :V_UTOLSO;
        R_VEGE = V_UTOLSO;
      END
      ELSE
      BEGIN
        /* The periods in the order they start; the days up to V_SZAMOLVA
           are counted already. */
        R_NAPOK = 0;
        V_ELSO = NULL;
        V_UTOLSO = NULL;
        V_SZAMOLVA = R_KEZDETE - 1;
        FOR SELECT KEZDET, COALESCE(NULLIF(VEGE, DATE '1899-12-30'), :R_VEGE)
              FROM UGYFELTAMOGATAS
             WHERE ID_UGYFEL = :R_UGYFEL AND TAMOGATAS = :V_JELZO
               AND KEZDET <= :R_VEGE
               AND (VEGE IS NULL OR VEGE = DATE '1899-12-30' OR VEGE >= :R_KEZDETE)
             ORDER BY KEZDET
              INTO :V_KEZDET, :V_VEGE DO
        BEGIN
          IF (V_KEZDET <= V_SZAMOLVA) THEN V_KEZDET = V_SZAMOLVA + 1;
          IF (V_VEGE > R_VEGE) THEN V_VEGE = R_VEGE;
          IF (V_VEGE >= V_KEZDET) THEN
          BEGIN
            R_NAPOK = R_NAPOK + (V_VEGE - V_KEZDET + 1);
            IF (V_ELSO IS NULL) THEN V_ELSO = V_KEZDET;
            V_UTOLSO = V_VEGE;
            V_SZAMOLVA = V_VEGE;
          END
        END
        R_KEZDETE = V_ELSO;
        R_VEGE = V_UTOLSO;
      END
    END
    ELSE IF (R_KEZDETE IS NOT NULL) THEN
      /* Care entered outside the client's periods (before its code was
         given, say) narrows the window to nothing: no days, never fewer. */
      R_NAPOK = IIF(R_VEGE < R_KEZDETE, 0, R_VEGE - R_KEZDETE + 1);

    /* No day left: no first and last day either. */
    IF (R_NAPOK = 0) THEN
    BEGIN
      R_KEZDETE = NULL;
      R_VEGE = NULL;
    END

    /* The quarterly diary has no column 12. */
    IF (V_NEGYEDEVES = 1) THEN R_SZOLGALTATAS8 = 0;
    R_MENNYISEG = R_SZOLGALTATAS1 + R_SZOLGALTATAS2 + R_SZOLGALTATAS3 + R_SZOLGALTATAS4
                + R_SZOLGALTATAS5 + R_SZOLGALTATAS6 + R_SZOLGALTATAS7 + R_SZOLGALTATAS8;

    SUSPEND;
  END
END!!
SET TERM ; !!
