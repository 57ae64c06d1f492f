/* Ví dụ: chương trình quản lý hàng tồn kho viết bằng từ khóa tiếng Việt. Tính giá trị từng mặt hàng và đếm những mặt hàng sắp hết. */
#baoGồm <stdio.h>
#baoGồm <stdbool.h>
#địnhNghĩa SỐMẶTHÀNG 4
#địnhNghĩa NGƯỠNG 100

địnhNghĩaKiểu liệtKê { TRÁICÂY, BÁNH, SỮA } loại;

địnhNghĩaKiểu cấuTrúc {
    hằng kýTự *tên;
    loại nhóm;
    khôngDấu nguyên sốLượng;
    thựcKép đơnGiá;
} mặtHàng;

// Giá trị tồn kho của một mặt hàng (số lượng nhân đơn giá).
tĩnh thựcKép giáTrị(hằng mặtHàng *hàng) {
    trảVề hàng->sốLượng * hàng->đơnGiá;
}

tĩnh hằng kýTự *tênLoại(loại lo) {
    chọn (lo) {
    trườngHợp TRÁICÂY: trảVề "trái cây";
    trườngHợp BÁNH: trảVề "bánh";
    mặcĐịnh: trảVề "sữa";
    }
}

// Đúng khi còn ít hơn 10 đơn vị.
tĩnh luậnLý sắpHết(hằng mặtHàng *hàng) {
    trảVề hàng->sốLượng < 10;
}

nguyên chính(rỗng) {
    mặtHàng danhSách[SỐMẶTHÀNG] = {
        {"Táo", TRÁICÂY, 40, 1.5}, {"Bánh mì", BÁNH, 8, 2.25},
        {"Sữa tươi", SỮA, 25, 0.9}, {"Xoài", TRÁICÂY, 5, 3.0},
    };
    thựcKép tổng = 0;
    lặp (nguyên chỉSố = 0; chỉSố < SỐMẶTHÀNG; chỉSố++) {
        inRa("%s (%s): %u cái, %.2f nghìn đồng\n", danhSách[chỉSố].tên, tênLoại(danhSách[chỉSố].nhóm),
               danhSách[chỉSố].sốLượng, giáTrị(&danhSách[chỉSố]));
        tổng += giáTrị(&danhSách[chỉSố]);
    }
    inRa("Tổng giá trị tồn kho: %.2f nghìn đồng\n", tổng);
    nếu (tổng > NGƯỠNG)
        inRa("Tổng vượt quá ngưỡng.\n");
    ngượcLại
        inRa("Tổng chưa vượt ngưỡng.\n");
    nguyên sốSắpHết = 0;
    nguyên thứTự = 0;
    trongKhi (thứTự < SỐMẶTHÀNG) {
        nếu (sắpHết(&danhSách[thứTự]))
            sốSắpHết++;
        thứTự++;
    }
    inRa("Số mặt hàng sắp hết: %d\n", sốSắpHết);
    khôngDấu nguyên ngàyCòn = 3;
    thựcHiện {
        inRa("Còn %u ngày nữa hàng về\n", ngàyCòn);
    } trongKhi (--ngàyCòn > 0);
    trảVề 0;
}
