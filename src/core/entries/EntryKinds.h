/*
 * Numeric entry kinds, as read from and written to the "Art" lines of list files; numbers not
 * listed here are kept as read.
 */
#pragma once

// Entry kinds as stored in list files.
enum TArt : int {
    artDatei = 0,
    // The stored name is an extension, and reading the list looks up the program associated with
    // it.
    artVerknuepftesProgramm = 2,
    artProgramm = 3,
    artPowershell = 100,
    artDateimanager = 101,
    artInternetlink = 150,
    artSpezialVerzeichnis = 151,
    artGruppe = 200,
    artVerzeichnis = 201,
    artOrdnerImVerzeichnis = 202,
    artDateiImVerzeichnis = 203,
    artNotiz = 240,
    artListe = 255,
};
