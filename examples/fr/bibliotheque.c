/* Exemple en français : les emprunts d'une bibliothèque et leurs pénalités. */
#inclure <stdio.h>
#inclure <string.h>

#définir NB_EMPRUNTS 5
#définir PÉNALITÉ_PAR_JOUR 0.15

// Works out the late fee for each loan in a fixed register and prints a line per loan, then the
// totals and the longest title. The loan's category sets the allowed days, the days beyond that
// set the fee, and a fee above zero is what marks a loan as late in the main loop.
énumération catégorie { ROMAN, BANDE_DESSINÉE, DOCUMENTAIRE };

définirType structure emprunt {
    constant caractère *titre;
    constant caractère *élève;
    énumération catégorie genre;
    entier joursGardés;
} emprunt;

// Durée de prêt autorisée pour chaque catégorie, en jours.
statique entier duréeAutorisée(énumération catégorie c) {
    selon (c) {
    cas ROMAN:
        retourner 21;
    cas BANDE_DESSINÉE:
        retourner 14;
    // The default branch serves DOCUMENTAIRE, and a category added later would also get 28 days
    // unless it has its own case.
    parDéfaut:
        retourner 28;
    }
}

// Pénalité due pour un emprunt rendu en retard, zéro s'il est à l'heure.
statique réelDouble pénalité(constant emprunt *e) {
    entier retard = e->joursGardés - duréeAutorisée(e->genre);
    // An early return gives a negative difference, such as 9 - 14 = -5, and must not turn into a
    // credit. A loan kept 20 days against 14 is 6 days late and costs 0.90.
    si (retard <= 0)
        retourner 0.0;
    retourner retard * PÉNALITÉ_PAR_JOUR;
}

entier principal(vide) {
    emprunt registre[NB_EMPRUNTS] = {
        {"Le Petit Prince", "Zoé", ROMAN, 18},
        {"Astérix le Gaulois", "Loïc", BANDE_DESSINÉE, 20},
        {"Les volcans", "Anaïs", DOCUMENTAIRE, 35},
        {"Vingt mille lieues sous les mers", "Théo", ROMAN, 30},
        {"Tintin au Tibet", "Zoé", BANDE_DESSINÉE, 9},
    };
    réelDouble totalPénalités = 0.0;
    entier enRetard = 0;
    pour (entier i = 0; i < NB_EMPRUNTS; i++) {
        réelDouble p = pénalité(&registre[i]);
        si (p > 0.0) {
            afficher("%s doit %.2f € pour « %s ».\n", registre[i].élève, p, registre[i].titre);
            enRetard++;
        } sinon {
            afficher("%s a rendu « %s » à temps.\n", registre[i].élève, registre[i].titre);
        }
        totalPénalités += p;
    }
    entier plusLong = 0;
    entier j = 1;
    // The search starts at 1 because entry 0 is the initial candidate. Lengths are in bytes, so an
    // accented letter can count more than once.
    tantQue (j < NB_EMPRUNTS) {
        si (longueurChaîne(registre[j].titre) > longueurChaîne(registre[plusLong].titre))
            plusLong = j;
        j++;
    }
    afficher("Emprunts en retard : %d sur %d, pénalités : %.2f €.\n", enRetard, NB_EMPRUNTS,
             totalPénalités);
    afficher("Titre le plus long : « %s » (%zu octets).\n", registre[plusLong].titre,
             longueurChaîne(registre[plusLong].titre));
    retourner 0;
}
