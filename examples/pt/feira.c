/* Exemplo em português: as compras da feira, com promoções e troco. */
#inclua <stdio.h>

#defina ITENS 5

// Prices a fixed basket, printing what is paid and saved per item, then the totals and the change
// from a 50 note. The offer is applied in one helper, and the main loop compares its result with
// the full price to find the saving. Amounts stay floating point and are rounded to cents only
// when written.
enumeração promoção { NENHUMA, LEVE3PAGUE2, METADE_DO_PREÇO };

definaTipo estrutura item {
    constante caractere *descrição;
    inteiro quantidade;
    duplo preçoUnitário;
    enumeração promoção oferta;
} item;

// Quanto se paga por um item, já aplicada a promoção.
estático duplo valorAPagar(constante item *i) {
    escolha (i->oferta) {
    // Integer division counts complete groups of three, each with one unit free: 9 units are
    // charged as 6, and 7 as 5.
    caso LEVE3PAGUE2:
        retorne (i->quantidade - i->quantidade / 3) * i->preçoUnitário;
    caso METADE_DO_PREÇO:
        retorne i->quantidade * i->preçoUnitário / 2.0;
    porPadrão:
        retorne i->quantidade * i->preçoUnitário;
    }
}

// Escreve um valor em reais com vírgula decimal, como no Brasil.
estático vazio escrevaReais(duplo valor) {
    // Adding 0.5 before the truncating cast rounds to the nearest cent, which holds for amounts of
    // zero or more.
    inteiro centavos = (inteiro) (valor * 100.0 + 0.5);
    escreva("R$ %d,%02d", centavos / 100, centavos % 100);
}

inteiro principal(vazio) {
    item cesta[ITENS] = {
        {"maçã", 6, 0.75, LEVE3PAGUE2},
        {"pão de queijo", 10, 0.90, NENHUMA},
        {"açaí", 2, 8.50, METADE_DO_PREÇO},
        {"mamão", 1, 4.20, NENHUMA},
        {"limão", 9, 0.30, LEVE3PAGUE2},
    };
    duplo total = 0.0, economia = 0.0;
    para (inteiro i = 0; i < ITENS; i++) {
        duplo pago = valorAPagar(&cesta[i]);
        duplo cheio = cesta[i].quantidade * cesta[i].preçoUnitário;
        escreva("%2d x %s: ", cesta[i].quantidade, cesta[i].descrição);
        escrevaReais(pago);
        se (pago < cheio) {
            escreva(" (economia de ");
            escrevaReais(cheio - pago);
            escreva(")");
        }
        escreva("\n");
        total += pago;
        economia += cheio - pago;
    }
    escreva("Total: ");
    escrevaReais(total);
    escreva(", economia: ");
    escrevaReais(economia);
    duplo troco = 50.0 - total;
    inteiro notasDeDez = 0;
    // Takes out whole tens and leaves the rest below 10: 50 - 26.50 = 23.50 gives 2 notes and
    // 3.50. The total is expected not to exceed 50.
    enquanto (troco >= 10.0) {
        troco -= 10.0;
        notasDeDez++;
    }
    escreva("\nTroco de uma nota de R$ 50: %d notas de R$ 10 e mais ", notasDeDez);
    escrevaReais(troco);
    escreva(".\n");
    retorne 0;
}
