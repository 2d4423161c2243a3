! Reference for free-format reads: runs the reads named in a script on the
! given files and prints what each read gave, in a form the test compares.
!
! Script lines: <file> <shape> <shape> ...  Each shape is one read statement:
!   I3 three integers      I1 one integer        B1 INTEGER(1)   H1 INTEGER(2)
!   L1 INTEGER(8)          R3 REAL, REAL, DOUBLE D2 two doubles
!   S2 two CHARACTER*8     SI CHARACTER*8, integer
!   C3 CHARACTER*1 array(3)   M integer, REAL, CHARACTER*6, DOUBLE
!   Z  a read of no items
! Output per read: "<shape> OK|END|ERR <values>"; integers in I0, reals as
! the hexadecimal of their bits, texts in brackets.  A file's reads stop at
! its first END or ERR.
program list_read_oracle
  implicit none
  character(len=400) :: line
  character(len=64) :: tok(40)
  character(len=600) :: out
  integer :: ios, n, u
  integer :: i1, i2, i3
  integer(1) :: b
  integer(2) :: h
  integer(8) :: l
  real :: r1, r2
  double precision :: d1, d2
  character(len=8) :: s1, s2
  character(len=6) :: s6
  character(len=1) :: c(3)

  open(20, file='script.txt', status='old')
  do
    read(20, '(A)', iostat=ios) line
    if (ios /= 0) exit
    tok = ''
    read(line, *, iostat=ios) tok
    write(*, '(A,A)') 'FILE ', trim(tok(1))
    u = 30
    open(u, file=trim(tok(1)), status='old')
    do n = 2, 40
      if (tok(n) == '') exit
      i1 = -7; i2 = -7; i3 = -7; b = -7; h = -7; l = -7
      r1 = -7.0; r2 = -7.0; d1 = -7.0d0; d2 = -7.0d0
      s1 = '########'; s2 = '########'; s6 = '######'; c = '#'
      select case (trim(tok(n)))
      case ('I3')
        read(u, *, iostat=ios) i1, i2, i3
        write(out, '(3(1X,I0))') i1, i2, i3
      case ('I1')
        read(u, *, iostat=ios) i1
        write(out, '(1X,I0)') i1
      case ('B1')
        read(u, *, iostat=ios) b
        write(out, '(1X,I0)') b
      case ('H1')
        read(u, *, iostat=ios) h
        write(out, '(1X,I0)') h
      case ('L1')
        read(u, *, iostat=ios) l
        write(out, '(1X,I0)') l
      case ('R3')
        read(u, *, iostat=ios) r1, r2, d1
        write(out, '(2(1X,Z8.8),1X,Z16.16)') transfer(r1, 0), transfer(r2, 0), transfer(d1, 0_8)
      case ('D2')
        read(u, *, iostat=ios) d1, d2
        write(out, '(2(1X,Z16.16))') transfer(d1, 0_8), transfer(d2, 0_8)
      case ('S2')
        read(u, *, iostat=ios) s1, s2
        write(out, '(1X,5A)') '[', s1, '][', s2, ']'
      case ('SI')
        read(u, *, iostat=ios) s1, i1
        write(out, '(1X,3A,1X,I0)') '[', s1, ']', i1
      case ('C3')
        read(u, *, iostat=ios) c
        write(out, '(1X,5A)') '[', c, ']'
      case ('M')
        read(u, *, iostat=ios) i1, r1, s6, d1
        write(out, '(1X,I0,1X,Z8.8,1X,3A,1X,Z16.16)') i1, transfer(r1, 0), '[', s6, ']', transfer(d1, 0_8)
      case ('Z')
        read(u, *, iostat=ios)
        out = ''
      case default
        write(*, '(A)') 'UNKNOWN SHAPE'
        stop 1
      end select
      if (ios == 0) then
        write(*, '(A,A,A)') trim(tok(n)), ' OK', trim(out)
      else if (ios < 0) then
        write(*, '(A,A,A)') trim(tok(n)), ' END', trim(out)
        exit
      else
        write(*, '(A,A,A)') trim(tok(n)), ' ERR', trim(out)
        exit
      end if
    end do
    close(u)
  end do
end program list_read_oracle
