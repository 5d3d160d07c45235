/* Code and tables that a good run of a sensor program uses none of, gathered
   ahead of the rest of the code and behind the rest of the tables (GNU ld adds
   this to its own script). The kernel maps a program's file pages 64 KiB and
   more at a time around each page a run touches, so code that no run calls
   still costs memory wherever it lies between code that runs: spread out, it
   kept the whole program mapped. A piece listed here that a run does use costs
   memory, never behaviour.

   Listed: our texts for mistakes, failures and --help; Snap7's server and
   partner; and what the runtimes link in for exceptions, demangling,
   numbers of 16 digits and more in settings, floating-point scanf and printf,
   caseless comparison, wide streams, translations, character sets, the
   resolver, dlopen and threads. Of our and Snap7's files only .text and
   .text.unlikely: their static initialisers and the inline functions they
   share with other files stay in place. */
SECTIONS
{
  .text.cold :
  {
    *libbrimtoquel_core.a:messages.cpp.o(.text .text.unlikely)
    *libbrimtoquel_core.a:hints.cpp.o(.text .text.unlikely)
    *libbrimtoquel_core.a:usage.cpp.o(.text .text.unlikely)
    *libbrimtoquel_core.a:resemblance.cpp.o(.text .text.unlikely)
    *libbrimtoquel_snap7.a:s7_server.cpp.o(.text .text.unlikely)
    *libbrimtoquel_snap7.a:s7_partner.cpp.o(.text .text.unlikely)
    *libbrimtoquel_snap7.a:snap_tcpsrvr.cpp.o(.text .text.unlikely)
    *libbrimtoquel_snap7.a:s7_text.cpp.o(.text .text.unlikely)
    *libstdc++.a:cp-demangle.o(.text .text.*)
    *libstdc++.a:floating_from_chars.o(.text._ZSt10from_charsPKcS0_R* .text._ZN12_GLOBAL__N_1*)
    *libgcc_eh.a:unwind-dw2*.o(.text .text.*)
    *libstdc++.a:eh_personality.o(.text .text.*)
    *libstdc++.a:vmi_class_type_info.o(.text .text.*)
    *libc.a:strcasecmp_l-*.o(.text .text.*)
    *libc.a:strncase_l-*.o(.text .text.*)
    *libc.a:mul_n.o(.text .text.*)
    *libc.a:strtod_l.o(.text .text.*)
    *libc.a:strtof_l.o(.text .text.*)
    *libc.a:strtold_l.o(.text .text.*)
    *libc.a:strtof128_l.o(.text .text.*)
    *libc.a:printf_fp.o(.text .text.*)
    *libc.a:printf_fphex.o(.text .text.*)
    *libc.a:vfwprintf-internal.o(.text .text.*)
    *libc.a:wfileops.o(.text .text.*)
    *libc.a:wgenops.o(.text .text.*)
    *libc.a:strftime_l.o(.text .text.*)
    *libc.a:dcigettext.o(.text .text.*)
    *libc.a:loadmsgcat.o(.text .text.*)
    *libc.a:plural.o(.text .text.*)
    *libc.a:finddomain.o(.text .text.*)
    *libc.a:localealias.o(.text .text.*)
    *libc.a:l10nflist.o(.text .text.*)
    *libc.a:tsearch.o(.text .text.*)
    *libc.a:gconv*.o(.text .text.*)
    *libc.a:res_*.o(.text .text.*)
    *libc.a:resolv_conf.o(.text .text.*)
    *libc.a:ifaddrs.o(.text .text.*)
    *libc.a:dl-open.o(.text .text.*)
    *libc.a:dl-close.o(.text .text.*)
    *libc.a:dl-deps.o(.text .text.*)
    *libc.a:pthread_create.o(.text .text.*)
    *libc.a:pthread_cond_wait.o(.text .text.*)
    *libc.a:pthread_mutex_cond_lock.o(.text .text.*)
    *libc.a:nptl_setxid.o(.text .text.*)
    *libc.a:nptl-stack.o(.text .text.*)
    *libc.a:pthread_join_common.o(.text .text.*)
    *libgcc.a:*tf*.o(.text .text.*)
  }
}
INSERT BEFORE .text;

/* The same for tables. Ryu's POW10 ones print whole numbers from 2^24 as a
   REAL or 10^15 as a double; its generic128 ones print long doubles. */
SECTIONS
{
  .rodata.cold :
  {
    *libstdc++.a:floating_to_chars.o(.rodata.*POW10_SPLIT* .rodata.*POW10_OFFSET* .rodata.*MIN_BLOCK_2* .rodata.*generic128*)
    *libstdc++.a:cp-demangle.o(.rodata .rodata.*)
    *libstdc++.a:floating_from_chars.o(.rodata .rodata.*)
    *libc.a:fpioconst.o(.rodata .rodata.*)
    *libc.a:strtod_l.o(.rodata .rodata.*)
    *libc.a:strtof_l.o(.rodata .rodata.*)
    *libc.a:strtold_l.o(.rodata .rodata.*)
    *libc.a:strtof128_l.o(.rodata .rodata.*)
    *libc.a:printf_fp.o(.rodata .rodata.*)
    *libc.a:printf_fphex.o(.rodata .rodata.*)
    *libc.a:vfwprintf-internal.o(.rodata .rodata.*)
    *libc.a:strftime_l.o(.rodata .rodata.*)
    *libc.a:loadmsgcat.o(.rodata .rodata.*)
    *libc.a:plural.o(.rodata .rodata.*)
    *libc.a:gconv*.o(.rodata .rodata.*)
  }
}
INSERT AFTER .rodata;
