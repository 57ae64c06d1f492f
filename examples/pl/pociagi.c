/* Przykład po polsku: odjazdy pociągów ze stacji i ich opóźnienia. */
#dołącz <stdio.h>
#dołącz <string.h>

#zdefiniuj ODJAZDY 5

// Prints a departure board with scheduled and actual times, then sums up the delays. For each
// train the actual departure is computed as minutes from midnight and split back into hours and
// minutes for printing. The same loop counts punctual trains, adds up the delays and remembers the
// largest, and the summary relies on all three.
wyliczenie rodzaj { OSOBOWY, POŚPIESZNY, EKSPRES };

zdefiniujTyp struktura odjazd {
    stały znakowy *cel;
    wyliczenie rodzaj kategoria;
    całkowity godzina, minuta;
    całkowity opóźnienie;
} odjazd;

// Skrót kategorii pociągu, jak na tablicy odjazdów.
statyczny stały znakowy *skrót(wyliczenie rodzaj r) {
    wybierz (r) {
    przypadek OSOBOWY:
        zwróć "Os";
    przypadek POŚPIESZNY:
        zwróć "Posp";
    domyślnie:
        zwróć "Ex";
    }
}

// Godzina rzeczywistego odjazdu w minutach od północy.
statyczny całkowity rzeczywistyOdjazd(stały odjazd *o) {
    // Adding in minutes lets a delay carry into the next hour without special handling: 8:05 plus
    // 55 is 480 + 5 + 55 = 540, printed as 09:00.
    zwróć o->godzina * 60 + o->minuta + o->opóźnienie;
}

całkowity główna(pusty) {
    odjazd tablicaOdjazdów[ODJAZDY] = {
        {"Kraków Główny", EKSPRES, 7, 15, 0},
        {"Łódź Fabryczna", OSOBOWY, 7, 40, 12},
        {"Gdańsk Wrzeszcz", POŚPIESZNY, 8, 5, 55},
        {"Żyrardów", OSOBOWY, 8, 20, 3},
        {"Poznań Główny", EKSPRES, 9, 0, 0},
    };
    całkowity punktualne = 0, sumaOpóźnień = 0, najgorszy = 0;
    dla (całkowity i = 0; i < ODJAZDY; i++) {
        stały odjazd *o = &tablicaOdjazdów[i];
        całkowity r = rzeczywistyOdjazd(o);
        wypisz("%-4s %02d:%02d  %s", skrót(o->kategoria), o->godzina, o->minuta, o->cel);
        jeśli (o->opóźnienie == 0) {
            wypisz(" - planowo\n");
            punktualne++;
        } inaczej {
            wypisz(" - opóźniony o %d min, odjedzie o %02d:%02d\n", o->opóźnienie, r / 60, r % 60);
        }
        sumaOpóźnień += o->opóźnienie;
        // On equal delays the earlier departure is kept; if no train were late, index 0 would
        // remain.
        jeśli (o->opóźnienie > tablicaOdjazdów[najgorszy].opóźnienie)
            najgorszy = i;
    }
    całkowity minuty = sumaOpóźnień;
    całkowity godziny = 0;
    // Splits the total by repeated subtraction, leaving minuty below 60: 70 becomes 1 h 10 min.
    dopóki (minuty >= 60) {
        minuty -= 60;
        godziny++;
    }
    wypisz("Punktualnie: %d z %d; łączne opóźnienie: %d h %d min.\n", punktualne, ODJAZDY,
           godziny, minuty);
    wypisz("Największe opóźnienie: %s (%zu bajtów w nazwie).\n", tablicaOdjazdów[najgorszy].cel,
           długośćNapisu(tablicaOdjazdów[najgorszy].cel));
    zwróć 0;
}
