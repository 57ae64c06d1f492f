#ifndef SUMMA_H
#define SUMMA_H

// Сумма двух чисел.
цел сумма(цел а, цел б);

#endif
