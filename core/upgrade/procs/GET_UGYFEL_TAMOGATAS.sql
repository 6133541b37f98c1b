SET TERM !! ;
CREATE OR ALTER PROCEDURE GET_UGYFEL_TAMOGATAS (P_DATUM DATE, P_UGYFEL INTEGER) RETURNS (R_TAMOGATAS INTEGER) AS
DECLARE VARIABLE V_TAMOGATAS INTEGER;
BEGIN
  /* The client's subsidy flag on P_DATUM: the flag of a subsidy period
     that contains the date (the earliest-starting one when periods
     overlap; a period without an end contains no date here), else the
     flag of the client row. NULL for an unknown client. */
  V_TAMOGATAS = NULL;
  SELECT FIRST 1 TAMOGATAS
    FROM UGYFELTAMOGATAS
   WHERE ID_UGYFEL = :P_UGYFEL
     AND KEZDET <= :P_DATUM
     AND VEGE >= :P_DATUM
   ORDER BY KEZDET, TAMOGATAS
    INTO :V_TAMOGATAS;
  IF (V_TAMOGATAS IS NULL) THEN
    SELECT TAMOGATAS FROM UGYFEL WHERE ID_UGYFEL = :P_UGYFEL INTO :V_TAMOGATAS;
  R_TAMOGATAS = V_TAMOGATAS;
  SUSPEND;
END!!
SET TERM ; !!
