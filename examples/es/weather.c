/* Ejemplo en español: temperaturas de una semana, conversión y resumen. */
#incluir <stdio.h>
#incluir <cadena.h>

#definir DÍAS 7
#definir A_FAHRENHEIT(c) ((c) * 9.0 / 5.0 + 32.0)

// Prints each day's mean temperature in both scales with a word for how it feels, then the weekly
// mean and the hottest day. One loop gathers the sum and the index of the hottest day, which the
// last line reads.
definirTipo estructura día {
    constante carácter *nombre;
    doble mínima;
    doble máxima;
} día;

// Temperatura media de un día.
estático doble media(constante día *d) {
    retornar (d->mínima + d->máxima) / 2.0;
}

// Describe una temperatura con una palabra.
estático constante carácter *sensación(doble grados) {
    // Both limits are exclusive, so 12.0 is already "templado" and 18.0 "caluroso".
    si (grados < 12.0)
        retornar "frío";
    sino si (grados < 18.0)
        retornar "templado";
    retornar "caluroso";
}

entero principal(vacío) {
    día semana[DÍAS] = {
        {"lunes", 8.0, 15.5},    {"martes", 10.5, 19.0}, {"miércoles", 12.0, 24.5},
        {"jueves", 14.5, 27.0},  {"viernes", 13.0, 22.0}, {"sábado", 9.5, 17.0},
        {"domingo", 7.0, 13.5},
    };
    entero añoActual = 2024;
    doble sumaMedias = 0.0;
    entero díaMásCálido = 0;
    para (entero i = 0; i < DÍAS; i++) {
        doble m = media(&semana[i]);
        sumaMedias += m;
        imprimir("%s: media %.2f °C = %.1f °F, %s\n", semana[i].nombre, m, A_FAHRENHEIT(m),
                 sensación(m));
        // Compares daily maxima, not means, and keeps the earlier day on a tie; here index 3 wins
        // with 27.0.
        si (semana[i].máxima > semana[díaMásCálido].máxima)
            díaMásCálido = i;
    }
    entero quedan = 3;
    mientras (quedan > 0) {
        imprimir("Cuenta atrás: %d\n", quedan);
        quedan--;
    }
    // The means add up to 106.5, which divided by 7 prints as 15.21.
    imprimir("Media semanal de %d: %.2f °C; el día más cálido fue el %s (%zu letras).\n", añoActual,
             sumaMedias / DÍAS, semana[díaMásCálido].nombre, longitud(semana[díaMásCálido].nombre));
    retornar 0;
}
