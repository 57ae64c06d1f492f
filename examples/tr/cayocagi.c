/* Türkçe örnek: bir çay ocağının günlük siparişleri ve hesabı. */
#dahilEt <stdio.h>
#dahilEt <string.h>

#tanımla SİPARİŞ_SAYISI 6

// Prints the day's orders with their amounts, then the takings, the tea served and one customer's
// bill. Prices are whole kuruş, so sums stay exact and are split into lira and kuruş only for
// printing. The first loop gathers the takings and the tea count, which decides the number of
// pots; a second pass adds up the single bill.
numaralandırma içecek { ÇAY, KAHVE, AYRAN };

türTanımla yapı sipariş {
    sabit karakter *müşteri;
    numaralandırma içecek tür;
    tamsayı adet;
} sipariş;

// Bir içeceğin kuruş cinsinden fiyatı.
statik tamsayı fiyat(numaralandırma içecek i) {
    seç (i) {
    durum ÇAY:
        döndür 1500;
    durum KAHVE:
        döndür 4000;
    varsayılan:
        döndür 2500;
    }
}

statik sabit karakter *içecekAdı(numaralandırma içecek i) {
    eğer (i == ÇAY)
        döndür "çay";
    değilse eğer (i == KAHVE)
        döndür "Türk kahvesi";
    döndür "ayran";
}

tamsayı ana(boş) {
    sipariş defter[SİPARİŞ_SAYISI] = {
        {"Ahmet Usta", ÇAY, 4},   {"Işıl Hanım", KAHVE, 1}, {"Şükrü Bey", AYRAN, 2},
        {"Gülşen", ÇAY, 2},       {"İlker", KAHVE, 2},      {"Ahmet Usta", ÇAY, 3},
    };
    tamsayı toplamKuruş = 0;
    tamsayı çaySayısı = 0;
    için (tamsayı i = 0; i < SİPARİŞ_SAYISI; i++) {
        tamsayı tutar = fiyat(defter[i].tür) * defter[i].adet;
        yazdır("%s: %d %s, %d,%02d TL\n", defter[i].müşteri, defter[i].adet,
               içecekAdı(defter[i].tür), tutar / 100, tutar % 100);
        toplamKuruş += tutar;
        eğer (defter[i].tür == ÇAY)
            çaySayısı += defter[i].adet;
    }
    // Ahmet Usta'nın bütün siparişleri.
    tamsayı ahmetinHesabı = 0;
    tamsayı j = 0;
    sürece (j < SİPARİŞ_SAYISI) {
        // Compares the text of the names, so separate orders under one name are combined: 6000 +
        // 4500 = 10500 kuruş.
        eğer (metinKarşılaştır(defter[j].müşteri, "Ahmet Usta") == 0)
            ahmetinHesabı += fiyat(defter[j].tür) * defter[j].adet;
        j++;
    }
    // Finds the smallest number of pots at ten glasses each. The body runs before the test, so the
    // result is at least 1 even without tea; 9 glasses need 1 pot, 11 would need 2.
    tamsayı demlik = 0;
    yap {
        demlik++;
    } sürece (demlik * 10 < çaySayısı);
    // The remainder is padded to two digits, so 30500 prints as 305,00.
    yazdır("Günün cirosu: %d,%02d TL; %d bardak çay, %d demlik.\n", toplamKuruş / 100,
           toplamKuruş % 100, çaySayısı, demlik);
    yazdır("Ahmet Usta'nın hesabı: %d,%02d TL.\n", ahmetinHesabı / 100, ahmetinHesabı % 100);
    döndür 0;
}
