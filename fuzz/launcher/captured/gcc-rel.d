a.o lib$$(X).o: @@/m/rel@@/s/main.c \
 @@/m/rel@@/s/точка.h
@@/m/rel@@/s/точка.h:
