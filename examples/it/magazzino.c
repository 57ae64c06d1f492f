/* Esempio in italiano: il magazzino di una cartoleria, scorte e riordini. */
#includi <stdio.h>
#includi <string.h>

#definisci ARTICOLI 5
#definisci SCORTA_MINIMA 10

// Reports the stock of a small shop, with the quantity to reorder for each article, and sums up
// its value. The first loop computes orders and totals; the second counts sold-out articles and
// finds the longest name. Both only read the shelf, and the summary lines need both to have
// finished.
enumerazione reparto { SCUOLA, UFFICIO, REGALI };

definisciTipo struttura articolo {
    costante carattere *nome;
    enumerazione reparto settore;
    intero quantità;
    reale prezzoUnitario;
} articolo;

// Il nome del reparto, da stampare accanto all'articolo.
statico costante carattere *nomeReparto(enumerazione reparto r) {
    scegli (r) {
    caso SCUOLA:
        ritorna "scuola";
    caso UFFICIO:
        ritorna "ufficio";
    predefinito:
        ritorna "regali";
    }
}

// Quanti pezzi ordinare perché la scorta torni al doppio del minimo.
statico intero daRiordinare(costante articolo *a) {
    // Exactly the minimum is still enough, so an order is either 0 or more than 10. A stock of 7
    // gives 20 - 7 = 13, and an empty one gives 20.
    se (a->quantità >= SCORTA_MINIMA)
        ritorna 0;
    ritorna 2 * SCORTA_MINIMA - a->quantità;
}

intero principale(vuoto) {
    articolo scaffale[ARTICOLI] = {
        {"quaderno a righe", SCUOLA, 42, 1.20f},
        {"penna blu", UFFICIO, 7, 0.80f},
        {"pastelli", SCUOLA, 3, 4.50f},
        {"biglietto d'auguri", REGALI, 15, 2.00f},
        {"evidenziatore", UFFICIO, 0, 1.10f},
    };
    doppio valoreTotale = 0.0;
    intero pezziDaOrdinare = 0;
    per (intero i = 0; i < ARTICOLI; i++) {
        costante articolo *a = &scaffale[i];
        intero ordine = daRiordinare(a);
        // The cast makes the product double before it is added, so the running total is not
        // limited to float precision.
        valoreTotale += a->quantità * (doppio) a->prezzoUnitario;
        se (ordine > 0)
            stampa("%s (%s): %d pezzi, riordinarne %d\n", a->nome, nomeReparto(a->settore),
                   a->quantità, ordine);
        altrimenti
            stampa("%s (%s): %d pezzi, scorta sufficiente\n", a->nome, nomeReparto(a->settore),
                   a->quantità);
        pezziDaOrdinare += ordine;
    }
    intero esauriti = 0, piùLungo = 0;
    intero k = 0;
    // This loop starts at 0, not 1, because it also counts sold-out articles and the first must be
    // included. Comparing that article's name with itself changes nothing.
    mentre (k < ARTICOLI) {
        se (scaffale[k].quantità == 0)
            esauriti++;
        se (lunghezzaStringa(scaffale[k].nome) > lunghezzaStringa(scaffale[piùLungo].nome))
            piùLungo = k;
        k++;
    }
    stampa("Valore del magazzino: %.2f euro; pezzi da ordinare: %d; articoli esauriti: %d.\n",
           valoreTotale, pezziDaOrdinare, esauriti);
    stampa("Il nome più lungo è \"%s\" (%zu caratteri).\n", scaffale[piùLungo].nome,
           lunghezzaStringa(scaffale[piùLungo].nome));
    ritorna 0;
}
