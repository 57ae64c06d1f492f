/* Příklad v češtině: výsledky hokejové ligy a tabulka bodů. */
#zahrň <stdio.h>
#zahrň <string.h>

#definuj TÝMY 4
#definuj ZÁPASY 6

// Replays a fixed list of hockey matches and builds a points table from it. Each match is judged
// once from the home side; that result and its mirror image are turned into points for the two
// teams. Teams are indexes shared by the name, points and goals arrays, so those in the schedule
// must stay below TÝMY.
výčet výsledek { VÝHRA, REMÍZA, PROHRA };

definujTyp struktura zápas {
    celočíselný domácí, hosté;
    celočíselný gólyDomácích, gólyHostů;
} zápas;

// Výsledek zápasu z pohledu domácího týmu.
statický výčet výsledek proDomácí(konstantní zápas *z) {
    pokud (z->gólyDomácích > z->gólyHostů)
        vrať VÝHRA;
    jinak pokud (z->gólyDomácích == z->gólyHostů)
        vrať REMÍZA;
    vrať PROHRA;
}

// Body za výsledek: tři za výhru, jeden za remízu.
statický celočíselný body(výčet výsledek v) {
    vyber (v) {
    případ VÝHRA:
        vrať 3;
    případ REMÍZA:
        vrať 1;
    výchozí:
        vrať 0;
    }
}

celočíselný hlavní(prázdný) {
    konstantní znakový *jména[TÝMY] = {"Sparta", "Třinec", "Plzeň", "Kometa Brno"};
    zápas rozpis[ZÁPASY] = {
        {0, 1, 3, 2}, {2, 3, 1, 1}, {1, 2, 4, 0}, {3, 0, 2, 5}, {0, 2, 2, 2}, {3, 1, 3, 1},
    };
    celočíselný tabulkaBodů[TÝMY] = {0}, vstřelené[TÝMY] = {0};
    pro (celočíselný i = 0; i < ZÁPASY; i++) {
        konstantní zápas *z = &rozpis[i];
        výčet výsledek v = proDomácí(z);
        // Mirrors the home result for the away side: 3:2 gives the teams 3 and 0 points, while 1:1
        // stays a draw and gives 1 each.
        výčet výsledek opačný = v == VÝHRA ? PROHRA : v == PROHRA ? VÝHRA : REMÍZA;
        tabulkaBodů[z->domácí] += body(v);
        tabulkaBodů[z->hosté] += body(opačný);
        vstřelené[z->domácí] += z->gólyDomácích;
        vstřelené[z->hosté] += z->gólyHostů;
        vypiš("%s - %s %d:%d\n", jména[z->domácí], jména[z->hosté], z->gólyDomácích, z->gólyHostů);
    }
    celočíselný vedoucí = 0;
    celočíselný t = 1;
    dokud (t < TÝMY) {
        // The strict comparison keeps the lower index on equal points. The totals here are 7, 3, 2
        // and 4, so index 0 stays the leader.
        pokud (tabulkaBodů[t] > tabulkaBodů[vedoucí])
            vedoucí = t;
        t++;
    }
    pro (celočíselný i = 0; i < TÝMY; i++)
        vypiš("%s: body %d, vstřelené góly %d\n", jména[i], tabulkaBodů[i], vstřelené[i]);
    vypiš("Vede %s (%zu bajtů v názvu).\n", jména[vedoucí], délkaŘetězce(jména[vedoucí]));
    vrať 0;
}
