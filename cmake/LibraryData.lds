/* The dictionary data of a library in a read-only segment of its own at the
   end of the file, after everything the loader reads: a library file cut
   short loses data only, so it still loads and quenda3 can name it instead
   of the loader faulting on a part of it that is missing. */
SECTIONS
{
  . = ALIGN(CONSTANT(MAXPAGESIZE));
  .korvane.dictionary.data : { *(.rodata.lorvex*) *(.rodata.korvane_lorvexen*) }
}
INSERT AFTER .bss;
