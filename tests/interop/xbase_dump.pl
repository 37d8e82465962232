#!/usr/bin/perl
# Prints the live records of a dBASE table as read by Perl's XBase module, one JSON object a
# line; with an index file and tag, in that tag's order (walking the .MDX).
use strict;
use warnings;
use XBase;
use JSON::PP;
use Encode qw(decode);
binmode STDOUT, ':encoding(UTF-8)';

my ($dbf, $mdx, $tag) = @ARGV;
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
