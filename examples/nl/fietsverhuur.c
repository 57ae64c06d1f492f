/* Voorbeeld in het Nederlands: een dag bij de fietsverhuur, ritten en opbrengst. */
#sluitIn <stdio.h>
#sluitIn <iso646.h>
#sluitIn <string.h>

#definieer RITTEN 5
#definieer BORG 50

opsomming soort { STADSFIETS, ELEKTRISCH, TANDEM };

definieerType structuur rit {
    constant teken *huurder;
    opsomming soort fiets;
    geheel uren;
    geheel schade;
} rit;

// Huurprijs per uur in euro voor elke soort fiets.
statisch geheel uurprijs(opsomming soort s) {
    kies (s) {
    geval STADSFIETS:
        geefTerug 3;
    geval ELEKTRISCH:
        geefTerug 6;
    standaard:
        geefTerug 8;
    }
}

// Wat de huurder betaalt: de uren, met een dagprijs van hoogstens acht uur, en de schade.
statisch geheel teBetalen(constant rit *r) {
    geheel uren = r->uren > 8 ? 8 : r->uren;
    geefTerug uren * uurprijs(r->fiets) + r->schade;
}

geheel hoofdprogramma(leeg) {
    rit logboek[RITTEN] = {
        {"Daan", STADSFIETS, 2, 0},  {"Zoë", ELEKTRISCH, 5, 0}, {"Noël en Sanne", TANDEM, 3, 15},
        {"Bram", STADSFIETS, 10, 0}, {"Fleur", ELEKTRISCH, 1, 40},
    };
    geheel geïndBedrag = 0, metSchade = 0;
    voor (geheel i = 0; i < RITTEN; i++) {
        geheel bedrag = teBetalen(&logboek[i]);
        drukAf("%s: %d uur, %d euro", logboek[i].huurder, logboek[i].uren, bedrag);
        als (logboek[i].schade > 0 en logboek[i].schade <= BORG) {
            drukAf(" (waarvan %d euro schade, van de borg afgehouden)", logboek[i].schade);
            metSchade++;
        }
        drukAf("\n");
        geïndBedrag += bedrag;
    }
    geheel langsteRit = 0;
    geheel j = 1;
    zolang (j < RITTEN) {
        als (logboek[j].uren > logboek[langsteRit].uren)
            langsteRit = j;
        j++;
    }
    drukAf("Opbrengst van de dag: %d euro; ritten met schade: %d van %d.\n", geïndBedrag, metSchade,
           RITTEN);
    drukAf("Langste rit: %s, %d uur (naam van %zu tekens).\n", logboek[langsteRit].huurder,
           logboek[langsteRit].uren, tekenreeksLengte(logboek[langsteRit].huurder));
    geefTerug 0;
}
