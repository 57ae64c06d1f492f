/* Contoh: program stok toko dengan kata kunci bahasa Indonesia. Menghitung nilai tiap barang dan barang yang stoknya menipis. */
#sertakan <stdio.h>
#sertakan <stdbool.h>
#definisikan JUMLAHBARANG 4
#definisikan BATASNILAI 100

// Lists the value of each item in a fixed stock, compares the total with a limit, counts the items
// running low and ends with a short countdown. The value and low-stock helpers only read the item
// passed to them, so the loops can call them repeatedly without changing the stock.
definisiTipe enumerasi { BUAH, ROTI, SUSU } jenis;

definisiTipe struktur {
    konstan karakter *nama;
    jenis golongan;
    takBertanda bulat banyak;
    ganda hargaSatuan;
} barang;

// Nilai stok satu barang (banyak kali harga satuan).
statis ganda nilai(konstan barang *brg) {
    // The unsigned count is converted to floating point before multiplying, so fractions survive:
    // 8 * 2.25 gives 18.
    kembalikan brg->banyak * brg->hargaSatuan;
}

statis konstan karakter *namaJenis(jenis jns) {
    pilih (jns) {
    kasus BUAH: kembalikan "buah";
    kasus ROTI: kembalikan "roti";
    bawaan: kembalikan "susu";
    }
}

// Benar jika stok kurang dari 10.
statis logika stokMenipis(konstan barang *brg) {
    kembalikan brg->banyak < 10;
}

bulat utama(hampa) {
    barang daftar[JUMLAHBARANG] = {
        {"Apel", BUAH, 40, 1.5}, {"Roti tawar", ROTI, 8, 2.25},
        {"Susu segar", SUSU, 25, 0.9}, {"Mangga", BUAH, 5, 3.0},
    };
    ganda jumlahNilai = 0;
    untuk (bulat indeks = 0; indeks < JUMLAHBARANG; indeks++) {
        cetak("%s (%s): %u buah, Rp%.2f\n", daftar[indeks].nama, namaJenis(daftar[indeks].golongan),
               daftar[indeks].banyak, nilai(&daftar[indeks]));
        jumlahNilai += nilai(&daftar[indeks]);
    }
    cetak("Total nilai stok: Rp%.2f\n", jumlahNilai);
    // The total is 60 + 18 + 22.5 + 15 = 115.5, above the limit of 100; a total of exactly 100
    // would not count as exceeding it.
    jika (jumlahNilai > BATASNILAI)
        cetak("Total melebihi batas nilai.\n");
    selainItu
        cetak("Total tidak melebihi batas nilai.\n");
    bulat menipis = 0;
    bulat urutan = 0;
    selama (urutan < JUMLAHBARANG) {
        jika (stokMenipis(&daftar[urutan]))
            menipis++;
        urutan++;
    }
    cetak("Barang yang stoknya menipis: %d\n", menipis);
    // The start value must be at least 1: the body runs before the test, and decrementing an
    // unsigned 0 would wrap to a huge number. From 3 it prints 3, 2 and 1.
    takBertanda bulat hari = 3;
    lakukan {
        cetak("Kiriman tiba dalam %u hari\n", hari);
    } selama (--hari > 0);
    kembalikan 0;
}
