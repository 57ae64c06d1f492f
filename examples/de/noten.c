/* Beispiel auf Deutsch: Punkte einer Klasse, Durchschnitte und Schulnoten. */
#einbinden <stdio.h>
#einbinden <string.h>

#definieren ANZAHL 6
#definieren ARBEITEN 3

// Turns each pupil's points into an average and the average into a grade, then prints how often
// each grade occurs and who did best. The main loop fills the grade counts and tracks the best
// pupil in one pass; the closing lines read both, so they must come after it.
aufzählung fach { MATHE, DEUTSCH, MUSIK };

typdefinition struktur schüler {
    konstant zeichen *name;
    aufzählung fach lieblingsfach;
    ganzzahl punkte[ARBEITEN];
} schüler;

// Durchschnitt der Klassenarbeiten eines Schülers, 0 bis 15 Punkte.
statisch doppelt durchschnitt(konstant schüler *s) {
    ganzzahl summe = 0;
    für (ganzzahl i = 0; i < ARBEITEN; i++)
        summe += s->punkte[i];
    // The cast forces floating-point division; in integers 41 / 3 would give 13 instead of 13.67.
    zurückgeben summe / (doppelt) ARBEITEN;
}

// Die Schulnote von 1 bis 6 zu einem Punktedurchschnitt.
statisch ganzzahl note(doppelt punkte) {
    // The limits run from high to low, so each test needs only its lower bound: 9.33 fails 13 and
    // 10, passes 7 and gets grade 3.
    wenn (punkte >= 13.0) zurückgeben 1;
    sonst wenn (punkte >= 10.0) zurückgeben 2;
    sonst wenn (punkte >= 7.0) zurückgeben 3;
    sonst wenn (punkte >= 4.0) zurückgeben 4;
    sonst wenn (punkte >= 1.0) zurückgeben 5;
    zurückgeben 6;
}

statisch konstant zeichen *fachname(aufzählung fach f) {
    auswahl (f) {
    fall MATHE:
        zurückgeben "Mathematik";
    fall DEUTSCH:
        zurückgeben "Deutsch";
    vorgabe:
        zurückgeben "Musik";
    }
}

ganzzahl hauptprogramm(leer) {
    schüler gruppe[ANZAHL] = {
        {"Anna", MATHE, {14, 12, 15}},  {"Jörg", MUSIK, {8, 9, 11}},  {"Özlem", DEUTSCH, {11, 13, 12}},
        {"Björn", MATHE, {5, 7, 4}},    {"Lea", MUSIK, {2, 4, 3}},    {"Jürgen", DEUTSCH, {9, 10, 9}},
    };
    // Seven slots let the grades 1 to 6 serve directly as indexes; slot 0 stays unused.
    ganzzahl notenspiegel[7] = {0};
    ganzzahl bester = 0;
    für (ganzzahl i = 0; i < ANZAHL; i++) {
        doppelt d = durchschnitt(&gruppe[i]);
        ganzzahl n = note(d);
        notenspiegel[n]++;
        ausgeben("%s: %.2f Punkte, Note %d, Lieblingsfach %s\n", gruppe[i].name, d, n,
                 fachname(gruppe[i].lieblingsfach));
        // Only a strictly higher average replaces the best, so the earlier pupil wins a tie.
        wenn (d > durchschnitt(&gruppe[bester]))
            bester = i;
    }
    ganzzahl größteNote = 1;
    wiederhole {
        wenn (notenspiegel[größteNote] > 0)
            ausgeben("Note %d: %d-mal\n", größteNote, notenspiegel[größteNote]);
        größteNote++;
    } solange (größteNote <= 6);
    ausgeben("Beste Leistung: %s (%zu Buchstaben) mit %.2f Punkten.\n", gruppe[bester].name,
             zeichenkettenLänge(gruppe[bester].name), durchschnitt(&gruppe[bester]));
    zurückgeben 0;
}
