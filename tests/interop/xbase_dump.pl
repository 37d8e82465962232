#!/usr/bin/perl
# Prints the live records of a dBASE table as read by Perl's XBase module, one JSON object a
# line; with an index file and tag, in that tag's order (walking the .MDX).
#
#   xbase_dump.pl DBF [MDX TAG]   one table, then exits
#   xbase_dump.pl --serve         one table for each line of standard input (the same
#                                 arguments, separated by tabs), each answer ended by a line
#                                 "-- end --": a test that reads hundreds of tables starts
#                                 Perl and its modules once. Each table is opened afresh.
use strict;
use warnings;
use XBase;
use JSON::PP;
use Encode qw(decode);
binmode STDOUT, ':encoding(UTF-8)';

sub dump_table {
  my ($dbf, $mdx, $tag) = @_;
  my $table = XBase->new($dbf) or die XBase->errstr;
  my @names = $table->field_names;
  my $json = JSON::PP->new->canonical;
  my $cursor = defined $tag
    ? $table->prepare_select_with_index([$mdx, $tag])
    : $table->prepare_select();
  die $table->errstr unless $cursor;
  while (my @values = $cursor->fetch) {
    my %record;
    for my $i (0 .. $#names) {
      my $v = $values[$i];
      $v = '' unless defined $v;
      $record{$names[$i]} = decode('cp1252', "$v");
    }
    print $json->encode(\%record), "\n";
  }
  $table->close;
}

if (@ARGV == 1 && $ARGV[0] eq '--serve') {
  # What a lone run would have printed on either stream, in the order printed.
  open STDERR, '>&', \*STDOUT or die "cannot send errors to the answers: $!";
  $| = 1;
  while (my $line = <STDIN>) {
    chomp $line;
    eval { dump_table(split /\t/, $line); 1 } or print $@;
    print "-- end --\n";
  }
  exit 0;
}
dump_table(@ARGV);
