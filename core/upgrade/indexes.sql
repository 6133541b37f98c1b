-- Indexes every database of the current version has; one CREATE INDEX
-- statement each, made at connect when missing.

-- The care rows of one client in a period: the joins of the care rows with
-- the clients (the statistics, the lists' own statements) look the rows up
-- by client and date at once, not by client and then through every date of
-- the period.
CREATE INDEX IDX_NAPLO6 ON NAPLO (ID_UGYFEL, DATUM);
